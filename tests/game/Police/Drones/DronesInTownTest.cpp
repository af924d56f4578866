// The police drones of the town as the game loads it: they wait at their bases until the stars reach four, then
// fly out to hover before the bird, see it and fire bursts that cost it health; a drone the bird shoots with
// the pistol drops smoking with a dented hull, explodes on the ground and rises again intact.
#include "engine/ui/UiTestSupport.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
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
#include "Sockets/Buttons/WorldButton.h"
#include "Sockets/HitReciever/HitRecieverBase.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Guns/Gun.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/ParticleSystem.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class DronesInTownTest : public TestSupport::UiFixture
{
protected:
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    Scene* Town = nullptr;
    Locomotion* Bird = nullptr;
    PlayerHealth* BirdHealth = nullptr;
    WantedSystem* Wanted = nullptr;
    GameUserInterfaceFacade* Hud = nullptr;
    std::vector<DroneReferences*> Drones;

    void SetUp() override
    {
        Log::SetConsoleLevel(LogLevel::Error);
        Ui.SetScreenSize({1280.0f, 720.0f});
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Town = Runtime.Scenes().ActiveScene();
        Bird = Town->FindObjectOfType<Locomotion>();
        BirdHealth = Town->FindObjectOfType<PlayerHealth>();
        Wanted = Town->FindObjectOfType<WantedSystem>();
        Hud = Town->FindObjectOfType<GameUserInterfaceFacade>();
        ASSERT_TRUE(Bird != nullptr && BirdHealth != nullptr && Wanted != nullptr && Hud != nullptr);
        // The helicopter and the patrol drones are drone-like actors too; only the drones at their bases count.
        for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
            if (drone->GetGameObject().GetComponent<PoliceDroneLaunchModule>() != nullptr)
                Drones.push_back(drone);
        Frames(30);
    }

    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }

    static StateMachineModule& States(DroneReferences& drone)
    {
        return drone.GetGameObject().GetComponent<Actor>()->GetModule<StateMachineModule>();
    }
    static bool IsIn(DroneReferences& drone, DroneStates state) { return States(drone).IsState(DroneStateId(state)); }

    // Runs until `done` holds or `seconds` pass; whether it held.
    template <typename F> bool RunUntil(float seconds, F done)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    void DragFreeScreen(Vector2 pixels)
    {
        const Vector2 free(700.0f, 420.0f);
        const int steps = std::max(1, static_cast<int>(Magnitude(pixels) / 3.0f));
        Input.InjectTouchDown(5, free);
        Frame();
        for (int i = 1; i <= steps; ++i)
        {
            Input.InjectTouchMove(5, free + pixels * (static_cast<float>(i) / steps));
            Frame();
        }
        Input.InjectTouchUp(5, free + pixels);
        Frame();
    }

    Gun* TakePistol()
    {
        GameObject* stand = Town->Find("PistolStand");
        if (stand == nullptr)
            return nullptr;
        auto* button = stand->GetTransform().Find("Button")->GetGameObject().GetComponent<WorldButton>();
        const Vector3 p = Camera::Main(Runtime)->WorldToScreenPoint(button->GetTransform().GetPosition());
        Tap({p.x, p.y}, 3);
        Run(0.2f);
        GripBase* held = Bird->GetComponent<HandsGrabber>()->GrabbedGripRight();
        return held != nullptr ? held->GetPickup()->GetGameObject().GetComponent<Gun>() : nullptr;
    }

    // Turns the view onto `target` with drags, as a player would, until the gun's sight rests on it.
    bool AimAt(const Transform& target)
    {
        for (int i = 0; i < 40; ++i)
        {
            Run(0.2f);
            const Transform& eye = Camera::Main(Runtime)->GetTransform();
            RaycastHit hit;
            const int mask = ~((1 << 2) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 11));
            if (Engine::Physics::Raycast(*Town, eye.GetPosition(), eye.Forward(), hit, 100.0f,
                                         {mask, QueryTriggerInteraction::Ignore}) &&
                &hit.collider.Get()->GetTransform() == &target)
                return true;
            const Vector3 local = Inverse(eye.GetRotation()) * (target.GetPosition() - eye.GetPosition());
            const float yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
            const float pitch = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * Mathf::Rad2Deg;
            // Two thirds of the way each time, so the sight settles instead of swinging past.
            DragFreeScreen({std::clamp(yaw * 4.0f, -90.0f, 90.0f), std::clamp(pitch * 4.0f, -60.0f, 60.0f)});
        }
        return false;
    }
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
    Gun* pistol = TakePistol();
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
    Tap(ScreenOf(*Hud->HitButton()->GetGameObject().GetComponent<RectTransform>()), 2);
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
