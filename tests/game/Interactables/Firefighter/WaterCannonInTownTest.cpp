// The water cannon in the town as a player uses it: the nozzle on its post taken with the grab button sprays while
// the paw holds it; aimed at a fire with look drags, the fire's progress falls until it fades out within a second
// of passing a fifth and reports once; aimed at a pedestrian's head, the water knocks the pedestrian out; let go
// of, the jet closes.
#include "support/OpenedContext.h"
#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Interactables/Firefighter/FireLogic.h"
#include "Interactables/Firefighter/WaterTurretLogic.h"
#include "Interactables/WaterGun/WaterFlow.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{
class WaterCannonInTownTest : public TestSupport::TownPlayFixture
{
protected:
    // Drawn, so the jet's and the fire's shaders are built and used as the game uses them.
    TestSupport::OpenedContext Gl;
    RenderSystem& Renderer = Runtime.AddSubsystem(std::make_unique<RenderSystem>(Runtime, nullptr));
    WaterTurretLogic* Cannon = nullptr;
    Pickup* Nozzle = nullptr;
    // The layers the cannon's water strikes: props, the ground and people.
    static constexpr int HitMask = 1 | (1 << 6) | (1 << 10);

    void SetUp() override
    {
        ASSERT_TRUE(Gl.Open) << Gl.Error;
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
        for (WaterTurretLogic* turret : Town->FindObjectsOfType<WaterTurretLogic>())
            Cannon = turret;
        ASSERT_NE(Cannon, nullptr);
        Nozzle = Cannon->GetComponent<Pickup>();
        ASSERT_NE(Nozzle, nullptr);
    }
    template <typename T> T* Named(const char* name) const
    {
        for (T* candidate : Town->FindObjectsOfType<T>(true))
            if (candidate->GetGameObject().GetName() == name ||
                (candidate->GetTransform().GetParent() != nullptr &&
                 candidate->GetTransform().GetParent()->GetGameObject().GetName() == name))
                return candidate;
        return nullptr;
    }
    bool Holds() const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == Nozzle;
    }
    // Stood at `stand` beside the post, aimed at the nozzle and the grab button pressed; whether the paw took it.
    bool TakeNozzle(const Vector3& stand)
    {
        PlaceBird(stand);
        Run(0.5f);
        if (!AimAt(Nozzle->GetTransform()))
        {
            ADD_FAILURE() << "the sight never rested on the nozzle";
            return false;
        }
        Press(Hud->GrabButton(), 0.15f);
        return RunUntil(4.0f, [&] { return Holds(); });
    }
    // Where the jet strikes now, as the splash shows it; false when it strikes nothing.
    bool Strike(RaycastHit& hit)
    {
        WaterFlow* jet = Cannon->Flow();
        Ray ray;
        return jet->valve > 0.01f && jet->Raycast(hit, HitMask, ray, QueryTriggerInteraction::Ignore);
    }
    // Steers the splash onto `target` as a player watching it would: turns toward it with drags and looks up while
    // the water strikes below it, down while it strikes above, until `done` holds.
    template <typename F> bool SprayOnto(const Transform& target, F done, float seconds = 12.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.3f); ++i)
        {
            Run(0.3f);
            if (done())
                return true;
            RaycastHit hit;
            if (!Strike(hit))
                continue;
            const Transform& eye = Camera::Main(Runtime)->GetTransform();
            const Vector3 toTarget = Inverse(eye.GetRotation()) * (target.GetPosition() - eye.GetPosition());
            const Vector3 toStrike = Inverse(eye.GetRotation()) * (hit.point - eye.GetPosition());
            const float yaw =
                (std::atan2(toTarget.x, toTarget.z) - std::atan2(toStrike.x, toStrike.z)) * Mathf::Rad2Deg;
            auto pitchOf = [](const Vector3& p) { return std::atan2(p.y, std::hypot(p.x, p.z)) * Mathf::Rad2Deg; };
            const float pitch = pitchOf(toTarget) - pitchOf(toStrike);
            DragFreeScreen({std::clamp(yaw * 4.0f, -60.0f, 60.0f), std::clamp(pitch * 3.0f, -15.0f, 15.0f)}, 10);
        }
        return done();
    }
};

TEST_F(WaterCannonInTownTest, HeldAndAimedAtAFireItPutsItOutAndLetGoOfItShuts)
{
    auto* fire = Named<FireLogic>("Fire_0");
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->GetGameObject().ActiveInHierarchy());
    int reports = 0;
    ScopedConnection counting = fire->OnExtenguished.Subscribe([&] { ++reports; });

    // Between the post and the fires, 1.75 m from the post: the hose reaches the fires from there.
    const Vector3 post = Cannon->GetTransform().GetParent()->GetPosition();
    ASSERT_TRUE(TakeNozzle({post.x, 0.05f, post.z - 1.75f})) << "the paw never took the nozzle";
    Run(1.5f);
    EXPECT_TRUE(Cannon->IsFlowing());
    EXPECT_GT(Cannon->Flow()->valve, 0.9f) << "held, the jet opens";

    ASSERT_TRUE(AimAt(fire->GetTransform()));
    const float start = fire->Progress();
    ASSERT_TRUE(SprayOnto(fire->GetTransform(), [&] { return fire->Progress() < start - 0.02f; }))
        << "the water never reached the fire";

    // Held on it, the fire burns down until it passes a fifth, reports once and fades out within a second.
    float passed = -1.0f;
    for (int frame = 0; frame < 60 * 20 && fire->GetGameObject().ActiveSelf(); ++frame)
    {
        Step();
        if (passed < 0.0f && reports > 0)
            passed = Runtime.GetTime().GameTime();
    }
    ASSERT_GE(passed, 0.0f) << "progress " << fire->Progress();
    EXPECT_FALSE(fire->GetGameObject().ActiveSelf());
    EXPECT_LE(Runtime.GetTime().GameTime() - passed, 1.05f) << "faded out within a second of passing a fifth";
    Run(1.0f);
    EXPECT_EQ(reports, 1);

    // Let go of, the jet closes.
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return !Holds(); }));
    ASSERT_TRUE(RunUntil(1.0f, [&] { return Cannon->Flow()->valve == 0.0f; }));
    Run(0.2f);
    EXPECT_FALSE(Cannon->IsFlowing());
    EXPECT_TRUE(Cannon->Flow()->Particles().empty());
    EXPECT_EQ(Cannon->FlowForce(), 0.0f);
}

TEST_F(WaterCannonInTownTest, AimedAtAPedestriansHeadTheWaterKnocksThePedestrianOut)
{
    Velmora::Actors::Actor* pedestrian = nullptr;
    for (auto* candidate : Town->FindObjectsOfType<Velmora::Actors::Actor>())
        if (candidate->GetGameObject().GetName() == "IdlePedestrianStanding")
            pedestrian = candidate;
    ASSERT_NE(pedestrian, nullptr);
    auto knockedOut = [&]
    {
        return pedestrian->GetModule<Velmora::Actors::StateMachineModule>().IsState(
            Velmora::Actors::ActorStatesBase::Knockout);
    };
    Transform* head = nullptr;
    for (Collider* part : pedestrian->GetGameObject().GetComponentsInChildren<Collider>(true))
        if (part->GetGameObject().GetName() == "head_phys")
            head = &part->GetTransform();
    ASSERT_NE(head, nullptr);
    ASSERT_FALSE(knockedOut());

    // From the post's side toward the pedestrian, then turned to the head and the splash steered onto it.
    const Vector3 post = Cannon->GetTransform().GetParent()->GetPosition();
    ASSERT_TRUE(TakeNozzle({post.x + 1.2f, 0.05f, post.z - 1.2f})) << "the paw never took the nozzle";
    ASSERT_TRUE(AimAt(*head));
    // The paw holds the nozzle low: looked at, the head is over the water's arc, so the player looks up first.
    DragFreeScreen({0.0f, 45.0f}, 12);
    ASSERT_TRUE(SprayOnto(*head, knockedOut, 15.0f)) << "the pedestrian stood through the water";
}
} // namespace
