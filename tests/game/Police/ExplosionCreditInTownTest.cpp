// Blasts near the town's police drones and its tank: the knock-out counts for the bird (the hub's
// player-knock-out event, the wanted level it raises, the combo flag) only when the bird set the blast off, its
// rocket launcher, its grenade or its disco gun's burst; the tank's own rockets and blasts that name nobody knock out
// for nobody.
#include "support/TownPlay.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/DiscoExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Interactables/GenericPaintable/GenericPaintable.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/Drones/DroneHealthModule.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/PoliceDroneLaunchModule.h"
#include "Police/PoliceSpawner.h"
#include "Police/Tank/TankHealthModule.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankStates.h"
#include "Police/Tank/TankTurretModule.h"
#include "Police/Wanted/WantedSystem.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Explosives/Grenade.h"
#include "Weapons/Guns/ProjectileLauncher.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"

#include <functional>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;

namespace
{
class ExplosionCreditInTownTest : public TestSupport::TownPlayFixture
{
protected:
    DroneReferences* Drone = nullptr;
    PoliceSpawner* Spawner = nullptr;
    Velmora::QES::QueriedEventSystem* Blasts = nullptr;
    GameplayEventSystem* Hub = nullptr;
    int PlayerKnockOuts = 0;
    std::vector<bool> KnockOutFlags;
    std::vector<ScopedConnection> Heard;

    void SetUp() override
    {
        // The cases set the stars back to none between blasts, which would end a combo and pause the town on its
        // result screen: with the mayhem's quest not yet done, no combo starts.
        BrisvaneConfig::remoteConfig.MayhemQuest = "quest_pigeon_droppings";
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
            if (Drone == nullptr && drone->GetGameObject().GetComponent<PoliceDroneLaunchModule>() != nullptr)
                Drone = drone;
        Spawner = Town->FindObjectOfType<PoliceSpawner>();
        Blasts = Contexts.ProjectContainer().TryResolve<Velmora::QES::QueriedEventSystem>();
        Hub = &Contexts.ProjectContainer().Resolve<GameplayEventSystem>();
        ASSERT_TRUE(Drone != nullptr && Spawner != nullptr && Blasts != nullptr && Wanted != nullptr);
        KeepBirdAlive = true;
        Frames(30);
    }
    void TearDown() override
    {
        TownPlayFixture::TearDown();
        BrisvaneConfig::remoteConfig = RemoteGameConfig{};
    }

    static StateMachineModule& States(GameObject& actor)
    {
        return *actor.GetComponentInChildren<StateMachineModule>(true);
    }

    // The bird steps up to the stand before the tap.
    template <typename W> W* TakeAt(const char* standName)
    {
        GameObject* stand = Town->Find(standName);
        if (stand == nullptr)
            return nullptr;
        Bird->Teleport(stand->GetTransform().GetPosition() + Vector3(0.0f, 0.05f, -2.5f));
        Run(0.5f);
        return TakeFrom<W>(standName);
    }

    // A blast message as a launcher's rocket or an explosive sends it, right at `at`.
    void Blast(const Vector3& at, GameObject* invoker)
    {
        auto message = std::make_unique<Velmora::QES::ExplosionEventMessage>();
        message->Position = at + Vector3(0.0f, -0.5f, 0.0f);
        message->Force = 10.0f;
        message->Invoker = invoker;
        Blasts->SendSpatialEvent(at, 3.0f, std::move(message));
        Frames(2);
    }
};

struct Blaster
{
    const char* who;
    bool credited;
};

TEST_F(ExplosionCreditInTownTest, ADroneKnockedOutByABlastCountsForTheBirdOnlyWhenTheBirdSetItOff)
{
    auto* health = Drone->GetGameObject().GetComponent<DroneHealthModule>();
    ASSERT_NE(health, nullptr);
    Heard.push_back(Hub->OnPlayerKnockOutDrone.Subscribe([&] { ++PlayerKnockOuts; }));
    Heard.push_back(health->OnKnockout.Subscribe([&](bool byPlayer) { KnockOutFlags.push_back(byPlayer); }));
    Actor* tank = Spawner->Tank();
    ASSERT_NE(tank, nullptr);
    GameObject& turret = tank->GetModule<TankTurretModule>().GetGameObject();
    // The other drone follows the bird about too, and a blast that downs both would count twice.
    for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
        if (drone != Drone && drone->GetGameObject().GetComponent<PoliceDroneLaunchModule>() != nullptr)
            drone->GetGameObject().SetActive(false);

    // The grenade leaves the hand as it goes off, free for the launcher after it.
    const Blaster blasters[] = {{"the tank's turret", false},   {"nobody named", false},
                                {"the bird's grenade", true},   {"a disco burst nobody fired", false},
                                {"the bird's disco gun", true}, {"the bird's rocket launcher", true}};
    for (const Blaster& blaster : blasters)
    {
        SCOPED_TRACE(blaster.who);
        PlayerKnockOuts = 0;
        KnockOutFlags.clear();
        Wanted->SetWantedLevel(0.0f);
        States(Drone->GetGameObject()).ChangeState(DroneStateId(DroneStates::Idle));
        Frames(2);
        ASSERT_FALSE(States(Drone->GetGameObject()).IsState(DroneStateId(DroneStates::KnockOut)));
        auto at = [&] { return Drone->Rigidbody()->GetPosition(); };
        const std::string who = blaster.who;
        if (who == "the bird's grenade")
        {
            Grenade* grenade = TakeAt<Grenade>("GrenadeStand");
            ASSERT_NE(grenade, nullptr);
            grenade->Explode(at());
            Frames(2);
        }
        else if (who.starts_with("a disco") || who == "the bird's disco gun")
        {
            GameObject* gun = nullptr;
            if (who == "the bird's disco gun")
            {
                Gun* disco = TakeAt<Gun>("DiscoGunStand");
                ASSERT_NE(disco, nullptr);
                gun = &disco->GetGameObject();
            }
            auto burst = std::make_unique<Velmora::QES::DiscoExplosionEventMessage>(at(), 50);
            burst->invoker = gun;
            Blasts->SendSpatialEvent(at(), 3.0f, std::move(burst));
            Frames(2);
        }
        else if (who == "the bird's rocket launcher")
        {
            Grabber->Drop(true, true);
            Run(0.2f);
            ProjectileLauncher* launcher = TakeAt<ProjectileLauncher>("RocketStand");
            ASSERT_NE(launcher, nullptr);
            Blast(at(), &launcher->GetGameObject());
        }
        else
            Blast(at(), who == "the tank's turret" ? &turret : nullptr);
        EXPECT_TRUE(States(Drone->GetGameObject()).IsState(DroneStateId(DroneStates::KnockOut)))
            << "one blast, or a disco burst of 50, is more than the drone's health";
        EXPECT_EQ(KnockOutFlags, std::vector<bool>{blaster.credited});
        EXPECT_EQ(PlayerKnockOuts, blaster.credited ? 1 : 0);
        if (blaster.credited)
            EXPECT_GE(Wanted->WantedLevel(), 4.0f) << "a drone downed by the bird brings on four stars";
        else
            EXPECT_LT(Wanted->WantedLevel(), 1.0f);
    }
}

TEST_F(ExplosionCreditInTownTest, TheTankFinishedByBlastsCountsForTheBirdOnlyWhenTheBirdSetOffTheLast)
{
    Actor* tank = Spawner->Tank();
    ASSERT_NE(tank, nullptr);
    tank->GetGameObject().SetActive(true);
    Rigidbody& body = *tank->GetModule<TankReferencesModule>().Rigidbody();
    body.SetIsKinematic(true);
    body.SetPosition(Vector3(8.0f, 0.5f, -14.0f));
    Frames(2);
    auto& health = tank->GetModule<TankHealthModule>();
    int tankKnockOuts = 0;
    Heard.push_back(Hub->OnPlayerKnockOutTank.Subscribe([&] { ++tankKnockOuts; }));
    Heard.push_back(health.OnKnockout.Subscribe([&](bool byPlayer) { KnockOutFlags.push_back(byPlayer); }));
    ProjectileLauncher* launcher = TakeFrom<ProjectileLauncher>("RocketStand");
    ASSERT_NE(launcher, nullptr);
    GameObject& turret = tank->GetModule<TankTurretModule>().GetGameObject();

    const struct
    {
        const char* who;
        GameObject* invoker;
        bool credited;
    } cases[] = {{"its own rocket", &turret, false},
                 {"nobody named", nullptr, false},
                 {"the bird's rocket launcher", &launcher->GetGameObject(), true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.who);
        tankKnockOuts = 0;
        KnockOutFlags.clear();
        States(tank->GetGameObject()).ChangeState(TankStateId(TankStates::Idle));
        Frames(2);
        ASSERT_EQ(health.Health(), health.MaxHealth());
        // The first blasts only wear it down, whoever set them off: the last one decides.
        while (health.Health() > 100)
            Blast(body.GetPosition(), nullptr);
        EXPECT_TRUE(KnockOutFlags.empty());
        Blast(body.GetPosition(), c.invoker);
        EXPECT_TRUE(States(tank->GetGameObject()).IsState(TankStateId(TankStates::Knockout)));
        EXPECT_EQ(KnockOutFlags, std::vector<bool>{c.credited});
        EXPECT_EQ(tankKnockOuts, c.credited ? 1 : 0);
    }
}

TEST_F(ExplosionCreditInTownTest, ARocketTheBirdFiresAtADroneKnocksItOutOnTheBirdsAccount)
{
    auto* health = Drone->GetGameObject().GetComponent<DroneHealthModule>();
    Heard.push_back(health->OnKnockout.Subscribe([&](bool byPlayer) { KnockOutFlags.push_back(byPlayer); }));
    Heard.push_back(Hub->OnPlayerKnockOutDrone.Subscribe([&] { ++PlayerKnockOuts; }));
    // The officers the stars send would step into the line of fire, and so does the banner over the street.
    for (auto* actor : Town->FindObjectsOfType<Actor>())
        if (actor->GetGameObject().GetName().starts_with("PoliceOfficer"))
            actor->GetGameObject().SetActive(false);
    for (auto* banner : Town->FindObjectsOfType<GenericPaintable>())
        banner->GetGameObject().SetActive(false);
    auto* launcher = TakeFrom<ProjectileLauncher>("RocketStand");
    ASSERT_NE(launcher, nullptr);
    Bird->Teleport({0.0f, 0.05f, -12.0f});
    Run(0.5f);
    Wanted->SetWantedLevel(4.0f);
    Run(6.0f);
    // Called back, it holds still where it is for the shot.
    States(Drone->GetGameObject()).ChangeState(DroneStateId(DroneStates::Idle));
    Run(1.0f);
    Wanted->SetWantedLevel(0.0f);
    // Ten metres back, wherever its patrol left it; the rocket leaves the paw along the view, so the view is
    // turned until that line runs through the drone.
    const Vector3 dronePosition = Drone->Rigidbody()->GetTransform().GetPosition();
    Vector3 back = Bird->GetTransform().GetPosition() - dronePosition;
    back.y = 0.0f;
    back = SqrMagnitude(back) > 0.01f ? Normalize(back) : Vector3(0.0f, 0.0f, -1.0f);
    Bird->Teleport({dronePosition.x + back.x * 10.0f, 0.05f, dronePosition.z + back.z * 10.0f});
    Run(0.5f);
    ASSERT_TRUE(AimFromMuzzle(launcher->GetTransform(), Drone->Rigidbody()->GetTransform()));
    Press(Hud->HitButton());
    ASSERT_TRUE(RunUntil(3.0f, [&] { return !KnockOutFlags.empty(); })) << "the rocket downs it";
    EXPECT_EQ(KnockOutFlags, std::vector<bool>{true});
    EXPECT_GE(PlayerKnockOuts, 1) << "its partner hovering close by may go down with it";
    EXPECT_GE(Wanted->WantedLevel(), 4.0f);
}
} // namespace
