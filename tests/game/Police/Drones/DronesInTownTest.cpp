// The police drones of the town as the game loads it: they wait at their bases until the stars reach four, then
// fly out to hover before the bird, see it and fire bursts that cost it health; a drone the bird shoots with
// the pistol drops smoking with a dented hull, explodes on the ground and rises again intact.
#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/PlayerLocal/PIDRepeater.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Drones/DroneHealthModule.h"
#include "Police/Drones/DroneKnockOutState.h"
#include "Police/Drones/DronePropellers.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/PoliceDroneLaunchModule.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/Gun.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/ParticleSystem.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;

namespace
{
class DronesInTownTest : public TestSupport::TownPlayFixture
{
protected:
    std::vector<DroneReferences*> Drones;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        ASSERT_TRUE(BirdHealth != nullptr && Wanted != nullptr);
        // The helicopter and the patrol drones are drone-like actors too; only the drones at their bases count.
        for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
            if (drone->GetGameObject().GetComponent<PoliceDroneLaunchModule>() != nullptr)
                Drones.push_back(drone);
        Frames(30);
    }

    static StateMachineModule& States(DroneReferences& drone)
    {
        return drone.GetGameObject().GetComponent<Actor>()->GetModule<StateMachineModule>();
    }
    static bool IsIn(DroneReferences& drone, DroneStates state) { return States(drone).IsState(DroneStateId(state)); }
};

TEST_F(DronesInTownTest, AtFourStarsTheDronesFlyOutSeeTheBirdAndTheirBurstsCostItHealth)
{
    ASSERT_EQ(Drones.size(), 2u) << "two drone bases in the town";
    Run(2.0f);
    for (DroneReferences* drone : Drones)
    {
        EXPECT_TRUE(IsIn(*drone, DroneStates::Idle));
        EXPECT_GT(drone->Rigidbody()->GetPosition().y, 5.0f) << "the follower holds it up at its base";
    }
    Wanted->SetWantedLevel(3.0f);
    Run(0.5f);
    EXPECT_TRUE(IsIn(*Drones[0], DroneStates::Idle)) << "three stars leave the drones at home";

    const float before = BirdHealth->Health();
    Wanted->SetWantedLevel(4.0f);
    Run(0.1f);
    for (DroneReferences* drone : Drones)
        EXPECT_TRUE(IsIn(*drone, DroneStates::Attack));
    const Transform& rig = *Bird->LocomotionRigTransform();
    DroneReferences& first = *Drones[0];
    ASSERT_TRUE(RunUntil(10.0f,
                         [&]
                         {
                             const Vector3 toDrone = first.Rigidbody()->GetPosition() - rig.GetPosition();
                             return Magnitude(toDrone) < 6.0f && Dot(Normalize(toDrone), rig.Forward()) > 0.5f;
                         }))
        << "a drone hovers in the bird's forward cone";
    EXPECT_TRUE(RunUntil(15.0f, [&] { return BirdHealth->Health() < before; })) << "the bursts hit the bird";
}

TEST_F(DronesInTownTest, TheirAimFollowsTheStarsAndWhenTheStarsFallTheyFlyHomeAndWait)
{
    ASSERT_FALSE(Drones.empty());
    DroneReferences& drone = *Drones[0];
    const Vector3 base = drone.Rigidbody()->GetPosition();
    DroneAttackState* attack = nullptr;
    ASSERT_TRUE(States(drone).TryGetState(DroneStateId(DroneStates::Attack), attack));
    Wanted->SetWantedLevel(4.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(attack->InaccuracyMult(), 0.08f) << "the record's four-star row";
    Run(5.0f);
    EXPECT_GT(Distance(drone.Rigidbody()->GetPosition(), base), 3.0f) << "out after the bird";

    Wanted->SetWantedLevel(0.0f);
    ASSERT_TRUE(ContinueFromMayhemResult()) << "the chase ends on the result screen, and Continue plays on";
    Run(0.1f);
    EXPECT_FLOAT_EQ(attack->InaccuracyMult(), 0.2f) << "the row keyed 0";
    EXPECT_TRUE(IsIn(drone, DroneStates::Attack)) << "an attack lasts its minimum time";
    ASSERT_TRUE(RunUntil(10.0f, [&] { return IsIn(drone, DroneStates::ReturnToBase); }));
    ASSERT_TRUE(RunUntil(15.0f, [&] { return IsIn(drone, DroneStates::Idle); })) << "home";
    EXPECT_LT(Distance(drone.Rigidbody()->GetPosition(), base), 1.0f);
}

TEST_F(DronesInTownTest, ADroneShotByTheBirdsPistolFallsExplodesOnTheGroundAndRisesAgain)
{
    ASSERT_FALSE(Drones.empty());
    Bird->Teleport({-3.0f, 0.05f, -28.5f});
    // The officers the stars send would draw on the bird and step into its line of fire.
    for (auto* actor : Town->FindObjectsOfType<Velmora::Actors::Actor>())
        if (actor->GetGameObject().GetName().starts_with("PoliceOfficer"))
            actor->GetGameObject().SetActive(false);
    Run(0.5f);
    Gun* pistol = TakeFrom("PistolStand");
    ASSERT_NE(pistol, nullptr);
    // Into the open street, clear of the stands' rows that would stand between the camera and the drone.
    Bird->Teleport({0.0f, 0.05f, -12.0f});
    Run(0.5f);
    Wanted->SetWantedLevel(4.0f);
    DroneReferences& drone = *Drones[0];
    Run(6.0f);
    // Called back, it holds still where it is for the shot.
    States(drone).ChangeState(DroneStateId(DroneStates::Idle));
    Run(1.0f);
    ASSERT_NE(drone.MeshFilter(), nullptr);
    const std::shared_ptr<Mesh> intact = drone.MeshFilter()->SharedMesh();
    ASSERT_TRUE(AimAt(drone.Rigidbody()->GetTransform()));
    Press(Hud->HitButton());
    ASSERT_TRUE(RunUntil(0.5f, [&] { return IsIn(drone, DroneStates::KnockOut); })) << "one pistol shot downs it";
    EXPECT_FALSE(drone.PID()->IsEnabled());
    EXPECT_NE(drone.MeshFilter()->SharedMesh(), intact) << "down, its hull is dented";
    EXPECT_TRUE(drone.SmokeVFX()->IsEmitting());
    auto* propellers = drone.GetGameObject().GetComponent<DronePropellers>();
    ASSERT_NE(propellers, nullptr);
    const Transform& rotor = *drone.Rigidbody()->GetTransform().Find("RotorFrontLeft");
    const Quaternion stopped = rotor.GetLocalRotation();
    Run(0.1f);
    EXPECT_EQ(rotor.GetLocalRotation(), stopped) << "its propellers stop while it is down";

    DroneKnockOutState* knockOut = nullptr;
    ASSERT_TRUE(States(drone).TryGetState(DroneStateId(DroneStates::KnockOut), knockOut));
    ASSERT_TRUE(RunUntil(5.0f, [&] { return knockOut->HasExploded(); })) << "it explodes when it strikes the ground";
    EXPECT_LT(drone.Rigidbody()->GetPosition().y, 1.0f);

    ASSERT_TRUE(RunUntil(10.0f, [&] { return !IsIn(drone, DroneStates::KnockOut); })) << "it recovers";
    EXPECT_TRUE(IsIn(drone, DroneStates::Attack));
    EXPECT_TRUE(drone.PID()->IsEnabled());
    EXPECT_EQ(drone.MeshFilter()->SharedMesh(), intact) << "up again, it looks intact";
    EXPECT_FALSE(drone.SmokeVFX()->IsEmitting());
    const Quaternion before = rotor.GetLocalRotation();
    Run(0.05f);
    EXPECT_NE(rotor.GetLocalRotation(), before) << "its propellers turn again";
    EXPECT_TRUE(RunUntil(5.0f, [&] { return drone.Rigidbody()->GetPosition().y > 1.0f; })) << "and flies again";
}
TEST_F(DronesInTownTest, ADroneFliesRoundABlockToABirdItCannotSeeInAStraightLine)
{
    ASSERT_FALSE(Drones.empty());
    // In the next street over, behind the houses of the block beside the drones' bases: the straight line from
    // a base runs through two of them.
    Bird->Teleport({40.0f, 0.05f, -28.0f});
    Run(0.5f);
    Wanted->SetWantedLevel(4.0f);
    const Transform& rig = *Bird->LocomotionRigTransform();
    auto nearest = [&]
    {
        float best = 1e9f;
        for (DroneReferences* drone : Drones)
            best = std::min(best, Distance(drone->Rigidbody()->GetPosition(), rig.GetPosition()));
        return best;
    };
    EXPECT_GT(nearest(), 20.0f);
    EXPECT_TRUE(RunUntil(30.0f, [&] { return nearest() < 7.0f; })) << "a path takes it down the streets";
}

TEST_F(DronesInTownTest, PeacefulDronesPatrolTheirStreetsAndLeaveTheBirdAlone)
{
    std::vector<DroneReferences*> patrols;
    for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
        if (drone->Type() == DroneReferences::DroneType::Peaceful)
            patrols.push_back(drone);
    ASSERT_EQ(patrols.size(), 2u) << "two patrol drones in the town";
    Wanted->SetWantedLevel(4.0f);
    for (DroneReferences* drone : patrols)
    {
        EXPECT_TRUE(IsIn(*drone, DroneStates::Patrol));
        const Vector3 start = drone->Rigidbody()->GetPosition();
        const Transform& street = drone->GetTransform();
        float farthest = 0.0f;
        float widest = 0.0f;
        RunUntil(20.0f,
                 [&]
                 {
                     // The officers and the police drones shoot at a wanted bird; it is kept alive (a revive
                     // before the death fade ends raises no death), or the revive's time-out reloads the town.
                     if (BirdHealth->IsDead())
                         BirdHealth->Revive();
                     const Vector3 local = street.InverseTransformPoint(drone->Rigidbody()->GetPosition());
                     farthest = std::max(farthest, Distance(drone->Rigidbody()->GetPosition(), start));
                     widest = std::max(widest, std::abs(local.z));
                     return false;
                 });
        EXPECT_GT(farthest, 10.0f) << "it flies between its waypoints";
        EXPECT_LT(widest, 4.5f) << "inside its ten-metre street";
        EXPECT_TRUE(IsIn(*drone, DroneStates::Patrol)) << "the stars do not send it after the bird";
    }
}
} // namespace
