// The bird's odd guns on the town's police drones as the game loads it: the balloon gun from its stand ties
// balloons to a drone that goes limp and rises on three of them until they pop; the frost gun from its stand
// freezes a drone in place with the frozen look, and it thaws back to its own speed and look; the disco gun from
// its stand launches a disco ball at what the bird looks at; the harpoon gun from its stand ties a drone and
// winds it in to within reach.
#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/Drones/DroneBalloonModule.h"
#include "Police/Drones/DroneFrozenModule.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/PoliceDroneLaunchModule.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Balloons/ActorBalloon.h"
#include "Weapons/Balloons/BalloonGun.h"
#include "Weapons/Guns/DiscoGun.h"
#include "Weapons/Guns/Gun.h"
#include "Weapons/Harpoon/HarpoonGun.h"
#include "Weapons/Projectiles/ProjectileDiscoBall.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;

namespace
{
class DroneEffectsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        // The drones and officers shoot at a wanted bird; these tests watch the drones, so the bird is kept alive.
        KeepBirdAlive = true;
        Frames(30);
    }

    // The police drones at their bases; the patrol drones and the helicopter are drone-like actors too.
    std::vector<DroneReferences*> BaseDrones() const
    {
        std::vector<DroneReferences*> drones;
        for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
            if (drone->GetGameObject().GetComponent<PoliceDroneLaunchModule>() != nullptr)
                drones.push_back(drone);
        return drones;
    }
    static StateMachineModule& States(DroneReferences& drone)
    {
        return drone.GetGameObject().GetComponent<Actor>()->GetModule<StateMachineModule>();
    }
};

TEST_F(DroneEffectsInTownTest, TheFrostGunFreezesADroneInPlaceWithTheFrozenLookAndItThawsBack)
{
    Bird->Teleport({-21.0f, 0.05f, -28.5f});
    Run(0.5f);
    ASSERT_NE(TakeFrom("FrostGunStand"), nullptr);

    std::vector<DroneReferences*> drones = BaseDrones();
    ASSERT_FALSE(drones.empty());
    DroneReferences& drone = *drones[0];
    DroneFrozenModule* frost = nullptr;
    ASSERT_TRUE(drone.GetGameObject().GetComponent<Actor>()->TryGetModule(frost));
    DroneMovement* movement = nullptr;
    ASSERT_TRUE(drone.GetGameObject().GetComponent<Actor>()->TryGetModule(movement));
    auto* hull = drone.Rigidbody()->GetTransform().Find("Hull")->GetGameObject().GetComponent<MeshRenderer>();
    const std::shared_ptr<Material> own = hull->SharedMaterial();
    Town->FindObjectOfType<WantedSystem>()->SetWantedLevel(4.0f);
    Run(6.0f);
    States(drone).ChangeState(DroneStateId(DroneStates::Idle));
    Run(1.0f);

    for (int shot = 0; shot < 6 && !frost->IsFrozen(); ++shot)
    {
        States(drone).ChangeState(DroneStateId(DroneStates::Idle));
        Run(0.3f);
        if (!AimAt(drone.Rigidbody()->GetTransform()))
            continue;
        Press(Hud->HitButton());
        Run(0.3f);
    }
    ASSERT_TRUE(frost->IsFrozen()) << "a frost shot freezes the drone";
    EXPECT_EQ(movement->Speed(), 0.0f) << "its movement stops";
    EXPECT_EQ(hull->SharedMaterial(), frost->FrozenMaterial()) << "its body shows the frozen look";
    EXPECT_NE(frost->FrozenMaterial(), own);
    Run(1.2f);
    EXPECT_NEAR(frost->FrozenMaterial()->GetFloat(DroneFrozenModule::FrozeLerpValue), 2.0f, 1e-3f)
        << "the frozen look has faded in";

    ASSERT_TRUE(RunUntil(6.0f, [&] { return !frost->IsFrozen(); })) << "it thaws after its time";
    EXPECT_EQ(movement->Speed(), movement->DefaultSpeed());
    Run(0.5f);
    EXPECT_EQ(hull->SharedMaterial(), frost->FrozenMaterial()) << "the look fades out first";
    // Frozen again during the fade: the fade's end must not put the drone's own look over the new freeze.
    HitParams hit;
    hit.ImpactType = ImpactType::Frost;
    frost->OnHit(hit);
    Run(1.0f);
    EXPECT_EQ(hull->SharedMaterial(), frost->FrozenMaterial());
    ASSERT_TRUE(RunUntil(7.0f, [&] { return !frost->IsFrozen(); }));
    Run(1.2f);
    EXPECT_EQ(hull->SharedMaterial(), own) << "after the fade it wears its own look again";
}

TEST_F(DroneEffectsInTownTest, AShotFromTheDiscoGunLaunchesADiscoBallTowardsTheDrone)
{
    Bird->Teleport({-24.0f, 0.05f, -28.5f});
    Run(0.5f);
    ASSERT_NE(dynamic_cast<DiscoGun*>(TakeFrom("DiscoGunStand")), nullptr)
        << "the stand's button puts the disco gun into the paw";
    Bird->Teleport({-1.0f, 0.05f, -31.0f});
    std::vector<DroneReferences*> drones = BaseDrones();
    ASSERT_FALSE(drones.empty());
    DroneReferences& drone = *drones[0];
    States(drone).ChangeState(DroneStateId(DroneStates::Idle));
    ASSERT_TRUE(AimAt(drone.Rigidbody()->GetTransform()));

    const auto flying = [&]() -> ProjectileDiscoBall*
    {
        for (ProjectileDiscoBall* ball : Town->FindObjectsOfType<ProjectileDiscoBall>())
            if (ball->IsActive())
                return ball;
        return nullptr;
    };
    ASSERT_EQ(flying(), nullptr) << "no disco ball flies before the shot";
    Press(Hud->HitButton());
    ProjectileDiscoBall* ball = nullptr;
    ASSERT_TRUE(RunUntil(0.5f, [&] { return (ball = flying()) != nullptr; })) << "the shot launches a disco ball";
    const Vector3 from = ball->GetTransform().GetPosition();
    const Vector3 towards = drone.Rigidbody()->GetPosition() - from;
    Run(0.1f);
    const Vector3 moved = ball->GetTransform().GetPosition() - from;
    EXPECT_GT(Dot(moved, Normalize(towards)), 0.3f) << "it flies on towards the drone the sight rests on";
}

TEST_F(DroneEffectsInTownTest, TheHarpoonGunTiesADroneAndWindsItInToWithinReach)
{
    Bird->Teleport({-13.5f, 0.05f, -28.5f});
    Run(0.5f);
    auto* harpoon = dynamic_cast<HarpoonGun*>(TakeFrom("HarpoonStand"));
    ASSERT_NE(harpoon, nullptr) << "the stand's button puts the harpoon gun into the paw";
    Bird->Teleport({-1.0f, 0.05f, -31.0f});
    std::vector<DroneReferences*> drones = BaseDrones();
    ASSERT_FALSE(drones.empty());
    DroneReferences& drone = *drones[0];
    Rigidbody* body = drone.Rigidbody();

    for (int shot = 0; shot < 10 && harpoon->ConnectedBody() != body; ++shot)
    {
        States(drone).ChangeState(DroneStateId(DroneStates::Idle));
        if (!AimAt(body->GetTransform()))
            continue;
        Press(Hud->HitButton());
        Run(0.1f);
    }
    ASSERT_EQ(harpoon->ConnectedBody(), body) << "the shot ties the drone";
    const float before = Distance(body->GetPosition(), harpoon->GetTransform().GetPosition());
    EXPECT_TRUE(
        RunUntil(4.0f, [&] { return Distance(body->GetPosition(), harpoon->GetTransform().GetPosition()) < 2.0f; }))
        << "wound in to within reach from " << before;
}

TEST_F(DroneEffectsInTownTest, ThreeBalloonShotsTieBalloonsToADroneThatGoesLimpAndRisesUntilTheyPop)
{
    Bird->Teleport({-19.5f, 0.05f, -28.5f});
    Run(0.5f);
    ASSERT_NE(dynamic_cast<BalloonGun*>(TakeFrom("BalloonGunStand")), nullptr)
        << "the stand's button puts the balloon gun into the paw";
    // Out in the open, so no stand stands between the paw and a drone that sinks low.
    Bird->Teleport({-1.0f, 0.05f, -31.0f});

    std::vector<DroneReferences*> drones = BaseDrones();
    ASSERT_FALSE(drones.empty());
    DroneReferences& drone = *drones[0];
    DroneBalloonModule* balloons = nullptr;
    ASSERT_TRUE(drone.GetGameObject().GetComponent<Actor>()->TryGetModule(balloons));
    Town->FindObjectOfType<WantedSystem>()->SetWantedLevel(4.0f);
    Run(6.0f);
    // Called back, it holds still where it is for the shots.
    States(drone).ChangeState(DroneStateId(DroneStates::Idle));
    Run(1.0f);

    // A shot may pop a balloon already up or miss a drone on the move; a player keeps shooting.
    // Balloons pop after their time, so the shots follow each other closely and keep coming until three are up.
    for (int shot = 0; shot < 40 && balloons->BalloonInfos().size() < 3; ++shot)
    {
        // Called back again while it still flies, so it holds still for the shot.
        if (!States(drone).IsState(DroneStateId(DroneStates::KnockOut)))
        {
            States(drone).ChangeState(DroneStateId(DroneStates::Idle));
            Run(0.3f);
        }
        if (!AimAt(drone.Rigidbody()->GetTransform()))
            continue;
        Press(Hud->HitButton());
        Run(0.3f);
    }
    ASSERT_EQ(balloons->BalloonInfos().size(), 3u) << "each shot that strikes ties a balloon";
    EXPECT_TRUE(States(drone).IsState(DroneStateId(DroneStates::KnockOut))) << "the drone goes limp";
    for (const BalloonInfo& info : balloons->BalloonInfos())
    {
        ASSERT_NE(info.Balloon.Get(), nullptr);
        EXPECT_TRUE(info.Balloon.Get()->IsActive());
        EXPECT_GT(info.Balloon.Get()->GetTransform().GetPosition().y, drone.Rigidbody()->GetPosition().y + 0.5f)
            << "a balloon floats above the drone";
    }
    const float low = drone.Rigidbody()->GetPosition().y;
    Run(1.5f);
    EXPECT_GT(drone.Rigidbody()->GetPosition().y, low + 0.5f) << "three balloons lift the limp drone";

    Run(5.0f);
    EXPECT_TRUE(balloons->BalloonInfos().empty()) << "each pops after its time";
    Run(0.2f);
    EXPECT_FALSE(balloons->IsActive()) << "and the lift stops";
}
} // namespace
