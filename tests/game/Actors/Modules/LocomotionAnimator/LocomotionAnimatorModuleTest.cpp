/*
 * Tests how the locomotion module measures velocity from the root's movement, walks and turns the
 * humanoid, and reports arrival. Most tests use the shared humanoid with a target 6 m ahead and
 * either call RootMotionStep by hand or let frames carry the walk. The last one loads its own
 * edited copy of the template, to show that the curves written there reach the animator and the
 * length of a turn.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/AssetDatabase.h"

#include <cmath>
#include <functional>

using Velmora::Actors::LocomotionAnimatorModule;
using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

namespace
{
class LocomotionAnimatorModuleTest : public TestSupport::HumanoidSceneFixture
{
protected:
    LocomotionAnimatorModule* Locomotion = nullptr;
    Engine::Transform* Target = nullptr;

    void SetUp() override
    {
        LoadHumanoid(R"({"id": 20, "name": "Target", "transform": {"position": [0, 0, 6]}})");
        Locomotion = &Humanoid->GetModule<LocomotionAnimatorModule>();
        Target = &Find<Engine::Transform>("Target")->GetTransform();
    }
};
} // namespace

TEST_F(LocomotionAnimatorModuleTest, StepWithoutTimeKeepsTheMeasuredVelocity)
{
    Engine::Transform& root = Humanoid->GetTransform();
    root.SetPosition(Engine::Vector3(0.0f, 0.0f, 0.1f));
    Locomotion->RootMotionStep(0.1f);
    Engine::Vector3 measured = Locomotion->Velocity();
    ASSERT_NEAR(measured.z, 1.0f, 1e-4f);
    // Dividing a distance by this zero step would give a value that is not finite. The step must
    // leave both the velocity and the remembered position alone.
    Locomotion->RootMotionStep(0.0f);
    EXPECT_TRUE(std::isfinite(Locomotion->Velocity().z));
    EXPECT_EQ(Locomotion->Velocity(), measured) << "a paused animator measures nothing";
    // From 0.1 to 0.3 is 0.2 m in 0.1 s, so 2 m/s. Measured from the origin it would be 3.
    root.SetPosition(Engine::Vector3(0.0f, 0.0f, 0.3f));
    Locomotion->RootMotionStep(0.1f);
    EXPECT_NEAR(Locomotion->Velocity().z, 2.0f, 1e-4f) << "the next step measures from where the body was";
}

TEST_F(LocomotionAnimatorModuleTest, NearnessIgnoresHeight)
{
    Engine::Vector3 at = Humanoid->GetTransform().GetPosition();
    EXPECT_TRUE(Locomotion->IsNear(at + Engine::Vector3(0.0f, 5.0f, 0.0f)));
    // Two centimetres are already too far for the default tolerance, while 0.5 accepts them.
    EXPECT_FALSE(Locomotion->IsNear(at + Engine::Vector3(0.02f, 0.0f, 0.0f)));
    EXPECT_TRUE(Locomotion->IsNear(at + Engine::Vector3(0.02f, 0.0f, 0.0f), 0.5f));
}

TEST_F(LocomotionAnimatorModuleTest, MoveWalksToTheTargetKeepsTheBodyHeightAndReportsArrivalOnce)
{
    Engine::Rigidbody& body = *Humanoid->GetComponent<Engine::Rigidbody>();
    // Raised above the target's height of 0, so a walk that copied the target's y would show in
    // the last check.
    body.SetPosition(Engine::Vector3(0.0f, 0.05f, 0.0f));
    int reached = 0;
    Locomotion->OnDestinationReached.Subscribe([&] { ++reached; });
    // The flag asks to report on arrival, and 0.3 is the distance that counts as arrived.
    Locomotion->MoveTo(*Target, LocomotionType::Default, PathfindingType::Off, true, 0.3f);
    EXPECT_TRUE(Locomotion->IsMoving());
    // Gives up after 20 seconds at 30 frames a second, so a walk that never arrives fails instead
    // of hanging.
    for (int i = 0; i < 20 * 30 && Locomotion->IsMoving(); ++i)
        Frame(1.0f / 30.0f);
    EXPECT_FALSE(Locomotion->IsMoving());
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(Locomotion->IsNear(Target->GetPosition(), 0.3f));
    EXPECT_NEAR(body.GetPosition().y, 0.05f, 1e-3f) << "the walk keeps the body's own height";
}

TEST_F(LocomotionAnimatorModuleTest, MoveThatDoesNotWaitReportsAfterTheStartTurnAndWalksOn)
{
    int reached = 0;
    Locomotion->OnDestinationReached.Subscribe([&] { ++reached; });
    Locomotion->MoveTo(*Target, LocomotionType::Default, PathfindingType::Off, false);
    // Two seconds cover the start turn. The report has come by then, although the actor is still
    // on its way.
    Frames(60, 1.0f / 30.0f);
    EXPECT_EQ(reached, 1);
    float walked = Humanoid->GetTransform().GetPosition().z;
    Frames(30, 1.0f / 30.0f);
    EXPECT_GT(Humanoid->GetTransform().GetPosition().z, walked + 0.5f) << "the target stays set";
    Locomotion->Stop();
    EXPECT_EQ(Locomotion->Target(), nullptr);
    EXPECT_EQ(reached, 1) << "stopping reports nothing";
}

namespace
{
// Loads nothing in advance, because its test has to change the template before the actor is
// created.
class LocomotionCurvesTest : public TestSupport::HumanoidSceneFixture
{
};
} // namespace

// The turn length and the two strafe curves come from the template: here constants that no code default has.
TEST_F(LocomotionCurvesTest, TheTemplateSetsTheTurnAndStrafeCurves)
{
    nlohmann::json humanoid = Runtime.Assets().LoadJson("templates/Humanoid")["objects"][0];
    for (nlohmann::json& component : humanoid["components"])
        if (component["type"] == "LocomotionAnimatorModule")
        {
            // The second number of each key returns in a check below: 2 as the seconds of a half
            // turn, 0.5 as StrafeForward and 0.25 as Moving.
            component["_turnInPlaceDuration"] = {{0, 2, 0, 0}};
            component["_strafeForwardCurve"] = {{-1, 0.5, 0, 0}, {1, 0.5, 0, 0}};
            component["_strafeTypeCurve"] = {{0, 0.25, 0, 0}};
        }
    humanoid["name"] = "Authored";
    // The fixture's own objects take the low ids: the copy's ids and references move up.
    std::function<void(nlohmann::json&)> shift = [&shift](nlohmann::json& node)
    {
        // Ids and references move by the same amount, so links inside the copy still match. Values
        // that are not integers stay as they are.
        if (node.is_object())
            for (const char* key : {"id", "ref"})
                if (node.contains(key) && node[key].is_number_integer())
                    node[key] = node[key].get<int>() + 100000;
        if (node.is_structured())
            for (nlohmann::json& child : node)
                shift(child);
    };
    shift(humanoid);
    std::string error;
    ASSERT_TRUE(LoadScene(humanoid.dump(), &error, true)) << error;
    Frame();
    auto* actor = Find<Velmora::Actors::Actor>("Authored");
    ASSERT_NE(actor, nullptr);
    auto& locomotion = actor->GetModule<LocomotionAnimatorModule>();
    auto& animator = *actor->GetModule<Velmora::Actors::AnimatorModule>().Animator();

    // The root has not moved, but constant curves give the same value for any input.
    locomotion.RootMotionStep(0.1f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Moving"), 0.25f);
    EXPECT_FLOAT_EQ(animator.GetFloat("StrafeForward"), 0.5f);

    locomotion.TurnToDirection(Engine::Vector3(0.0f, 0.0f, -1.0f), false);
    float turning = 0.0f;
    // The turn is over when the module lets go of the animation root. The limit of 5 seconds keeps
    // a turn that never ends from looping forever.
    while (locomotion.UseAnimationRoot() && turning < 5.0f)
    {
        Frame(0.05f);
        turning += 0.05f;
    }
    // The tolerance is about two of the 0.05 s frames, the grain in which the loop measures.
    EXPECT_NEAR(turning, 2.0f, 0.11f) << "a half turn lasts the authored 2 s";
}
