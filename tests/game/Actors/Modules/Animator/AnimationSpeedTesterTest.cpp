/*
 * Walks one rig, an Animator beside an AnimationSpeedTester, for a set number of frames, then
 * compares the distance covered and the animator's locomotion parameters with the expected speeds.
 * Make builds the rig from a JSON document with per-test settings, and both tests read the result
 * back through the object's transform and Animator.
 */
#include "support/RuntimeFixture.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Animator/AnimationSpeedTester.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;
namespace Parameters = Velmora::Actors::ActorAnimatorFields::Parameters;

namespace
{
class AnimationSpeedTesterTest : public TestSupport::RuntimeFixture
{
protected:
    // The rig lives in the persistent scene, so it is cleared here, while the base fixture's
    // runtime still exists.
    ~AnimationSpeedTesterTest() override { PersistentScene().DestroyAll(); }

    GameObject& Make(const nlohmann::json& settings)
    {
        nlohmann::json tester = {{"type", "AnimationSpeedTester"},
                                 {"_moveVector", {0, 0, 1}},
                                 // The move blend follows the speed up to 1 m/s; strafing forward reads 1.
                                 {"_strafeTypeCurve", {{0, 0, 1, 1}, {1, 1, 1, 1}}},
                                 {"_forwardCurve", {{-1, -1, 0, 0}, {1, -1, 0, 0}}}};
        // A key in settings replaces the default of the same name whole; the other defaults stay.
        tester.update(settings);
        nlohmann::json document = {
            {"objects",
             {{{"name", "Rig"},
               {"components", {{{"type", "Animator"}, {"controller", "animators/Pedestrian"}}, tester}}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return *roots.front();
    }
};
} // namespace

TEST_F(AnimationSpeedTesterTest, WalksAlongItsVectorAndFeedsTheLocomotionParametersFromTheMotion)
{
    // Faces -x (a quarter turn) while it walks along +z: a strafe a quarter turn clockwise of its facing.
    GameObject& rig = Make({{"_direction", 0.5}});
    Animator* animator = rig.GetComponent<Animator>();
    // 120 steps of 1/60 s make 2 s, so 3 m at 1.5 m/s. The 0.05 m tolerance is about two frames of
    // walking.
    Frames(120, 1.0f / 60.0f);
    EXPECT_NEAR(rig.GetTransform().GetPosition().z, 1.5f * 2.0f, 0.05f) << "walking speed, 1.5 m/s";
    EXPECT_NEAR(Angle(rig.GetTransform().GetRotation(), AngleAxis(-90.0f, Vectors::Up)), 0.0f, 0.01f);
    EXPECT_NEAR(animator->GetFloat(Parameters::MOVING), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat(Parameters::STRAFE_SPEED), 1.5f, 1e-2f);
    // A quarter turn clockwise reads -0.5 and straight ahead reads -1, which fits (angle - 180) /
    // 180 in degrees.
    EXPECT_NEAR(animator->GetFloat(Parameters::STRAFE_DIRECTION), -0.5f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat(Parameters::STRAFE_FORWARD), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat(Parameters::MOVING_TYPE), 0.0f, 1e-6f);
}

TEST_F(AnimationSpeedTesterTest, TheRunFactorBlendsTowardsRunningSpeed)
{
    GameObject& rig = Make({{"_runFactor", 1.0}});
    Animator* animator = rig.GetComponent<Animator>();
    // Four seconds pass unmeasured so that the blend up to running speed does not count; the next
    // 60 frames last 1 s, so metres equal m/s.
    Frames(240, 1.0f / 60.0f);
    const float before = rig.GetTransform().GetPosition().z;
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(rig.GetTransform().GetPosition().z - before, 3.0f, 0.05f) << "running speed, 3 m/s";
    EXPECT_NEAR(animator->GetFloat(Parameters::MOVING_TYPE), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat(Parameters::STRAFE_SPEED), 3.0f, 0.05f);
    // Straight ahead is half a turn from the wrapped 180: the far end of the direction range.
    EXPECT_NEAR(animator->GetFloat(Parameters::STRAFE_DIRECTION), -1.0f, 1e-3f);
}
