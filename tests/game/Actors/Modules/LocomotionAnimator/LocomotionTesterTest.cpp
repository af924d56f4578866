#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionTester.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using Velmora::Actors::LocomotionTester;

namespace
{
// A bare animated character with the tester on it, its animator in the given update mode.
std::string TesterScene(const char* updateMode)
{
    return std::string(R"({"id": 10, "name": "A", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"},
        {"type": "Animator", "controller": "animators/Humanoid", "updateMode": ")") +
           updateMode + R"("},
        {"type": "AnimatorModule", "_animator": {"ref": 10, "component": "Animator"}},
        {"type": "LocomotionTester"}]})";
}

class LocomotionTesterTest : public TestSupport::ActorSceneFixture
{
};
} // namespace

// The parameters follow the animator: written in the frame in the normal mode, only in the physics step
// in the physics mode.
TEST_F(LocomotionTesterTest, ParametersAreWrittenOnlyInTheStepTheAnimatorRunsIn)
{
    struct Case
    {
        const char* mode;
        bool inFrame;
    };
    for (const Case& c : {Case{"normal", true}, Case{"animatePhysics", false}})
    {
        SCOPED_TRACE(c.mode);
        std::string error;
        ASSERT_TRUE(LoadScene(TesterScene(c.mode), &error)) << error;
        Frames(2);
        auto* tester = Find<LocomotionTester>("A");
        auto* animator = Find<Engine::Animator>("A");
        ASSERT_NE(tester, nullptr);
        ASSERT_FLOAT_EQ(animator->GetFloat("Moving"), 0.0f);

        Engine::Transform& root = animator->GetTransform();
        root.SetPosition(root.GetPosition() + Engine::Vector3(0.0f, 0.0f, 0.5f));
        tester->Update();
        EXPECT_EQ(animator->GetFloat("Moving") > 0.0f, c.inFrame) << "after the frame's update";
        root.SetPosition(root.GetPosition() + Engine::Vector3(0.0f, 0.0f, 0.5f));
        float beforeStep = animator->GetFloat("Moving");
        tester->FixedUpdate();
        EXPECT_EQ(animator->GetFloat("Moving") != beforeStep, !c.inFrame) << "after the physics step";
    }
}
