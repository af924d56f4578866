// The bird's odd guns on the town's police drones as the game loads it: the balloon gun from its stand ties
// balloons to a drone that goes limp and rises on three of them until they pop; the frost gun from its stand
// freezes a drone in place with the frozen look, and it thaws back to its own speed and look; the disco gun from
// its stand launches a disco ball at what the bird looks at; the harpoon gun from its stand ties a drone and
// winds it in to within reach.
#include "engine/ui/UiTestSupport.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Drones/DroneBalloonModule.h"
#include "Police/Drones/DroneFrozenModule.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/PoliceDroneLaunchModule.h"
#include "Police/Wanted/WantedSystem.h"
#include "Sockets/Buttons/WorldButton.h"
#include "Sockets/HitReciever/HitParams.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Balloons/ActorBalloon.h"
#include "Weapons/Balloons/BalloonGun.h"
#include "Weapons/Guns/DiscoGun.h"
#include "Weapons/Guns/Gun.h"
#include "Weapons/Harpoon/HarpoonGun.h"
#include "Weapons/Projectiles/ProjectileDiscoBall.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class DroneEffectsInTownTest : public TestSupport::UiFixture
{
protected:
    PhysicsSystem& Simulation = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    Scene* Town = nullptr;
    Locomotion* Bird = nullptr;
    GameUserInterfaceFacade* Hud = nullptr;

    void SetUp() override
    {
        Log::SetConsoleLevel(LogLevel::Error);
        Ui.SetScreenSize({1280.0f, 720.0f});
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Town = Runtime.Scenes().ActiveScene();
        Bird = Town->FindObjectOfType<Locomotion>();
        Hud = Town->FindObjectOfType<GameUserInterfaceFacade>();
        ASSERT_TRUE(Bird != nullptr && Hud != nullptr);
        Frames(30);
    }

    // The drones and officers shoot at a wanted bird; these tests watch the drones, so the bird is kept alive (a
    // revive before the death fade ends raises no death), or the revive's time-out would reload the town.
    void KeepBirdAlive()
    {
        if (auto* health = Town->FindObjectOfType<PlayerHealth>(); health != nullptr && health->IsDead())
            health->Revive();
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
    void Run(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            KeepBirdAlive();
            Frame();
        }
    }
    static StateMachineModule& States(DroneReferences& drone)
    {
        return drone.GetGameObject().GetComponent<Actor>()->GetModule<StateMachineModule>();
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
    // A tap on the stand's button where the camera shows it; the gun it puts into the paw.
    Gun* TakeFrom(const char* standName)
    {
        GameObject* stand = Town->Find(standName);
        if (stand == nullptr)
            return nullptr;
        auto* button = stand->GetTransform().Find("Button")->GetGameObject().GetComponent<WorldButton>();
        const Vector3 p = Camera::Main(Runtime)->WorldToScreenPoint(button->GetTransform().GetPosition());
        Tap({p.x, p.y}, 3);
        Run(0.2f);
        GripBase* held = Bird->GetComponent<HandsGrabber>()->GrabbedGripRight();
        return held != nullptr ? held->GetPickup()->GetGameObject().GetComponent<Gun>() : nullptr;
    }
    template <typename F> bool RunUntil(float seconds, F done)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
        {
            if (done())
                return true;
            KeepBirdAlive();
            Frame();
        }
        return done();
    }
    // Turns the view onto `target` with drags until the sight rests on it.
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
            DragFreeScreen({std::clamp(yaw * 4.0f, -90.0f, 90.0f), std::clamp(pitch * 4.0f, -60.0f, 60.0f)});
        }
        return false;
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
        Tap(ScreenOf(*Hud->HitButton()->GetGameObject().GetComponent<RectTransform>()), 2);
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
    Tap(ScreenOf(*Hud->HitButton()->GetGameObject().GetComponent<RectTransform>()), 2);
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
        Tap(ScreenOf(*Hud->HitButton()->GetGameObject().GetComponent<RectTransform>()), 2);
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
        Tap(ScreenOf(*Hud->HitButton()->GetGameObject().GetComponent<RectTransform>()), 2);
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
