#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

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
    Locomotion->RootMotionStep(0.0f);
    EXPECT_TRUE(std::isfinite(Locomotion->Velocity().z));
    EXPECT_EQ(Locomotion->Velocity(), measured) << "a paused animator measures nothing";
    root.SetPosition(Engine::Vector3(0.0f, 0.0f, 0.3f));
    Locomotion->RootMotionStep(0.1f);
    EXPECT_NEAR(Locomotion->Velocity().z, 2.0f, 1e-4f) << "the next step measures from where the body was";
}

TEST_F(LocomotionAnimatorModuleTest, NearnessIgnoresHeight)
{
    Engine::Vector3 at = Humanoid->GetTransform().GetPosition();
    EXPECT_TRUE(Locomotion->IsNear(at + Engine::Vector3(0.0f, 5.0f, 0.0f)));
    EXPECT_FALSE(Locomotion->IsNear(at + Engine::Vector3(0.02f, 0.0f, 0.0f)));
    EXPECT_TRUE(Locomotion->IsNear(at + Engine::Vector3(0.02f, 0.0f, 0.0f), 0.5f));
}

TEST_F(LocomotionAnimatorModuleTest, MoveWalksToTheTargetKeepsTheBodyHeightAndReportsArrivalOnce)
{
    Engine::Rigidbody& body = *Humanoid->GetComponent<Engine::Rigidbody>();
    body.SetPosition(Engine::Vector3(0.0f, 0.05f, 0.0f));
    int reached = 0;
    Locomotion->OnDestinationReached.Subscribe([&] { ++reached; });
    Locomotion->MoveTo(*Target, LocomotionType::Default, PathfindingType::Off, true, 0.3f);
    EXPECT_TRUE(Locomotion->IsMoving());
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
    Frames(60, 1.0f / 30.0f);
    EXPECT_EQ(reached, 1);
    float walked = Humanoid->GetTransform().GetPosition().z;
    Frames(30, 1.0f / 30.0f);
    EXPECT_GT(Humanoid->GetTransform().GetPosition().z, walked + 0.5f) << "the target stays set";
    Locomotion->Stop();
    EXPECT_EQ(Locomotion->Target(), nullptr);
    EXPECT_EQ(reached, 1) << "stopping reports nothing";
}
