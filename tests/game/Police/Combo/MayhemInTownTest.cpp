// Mayhem in the town as the game loads it, with the publisher SDK and its ad-mediation stand-in started as the
// game starts them: a combo scores the bird's pistol knock-outs of the police drones with the multiplier; the
// first death offers the revive, a rewarded ad brings the bird back, and the second death ends the combo on the
// result screen, stores the high score and starts the town over on Continue.
#include "support/TownWithPublisherSdk.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/CoroutineService/CoroutineService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Combo/ComboEntity.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/PoliceDroneLaunchModule.h"
#include "Police/PoliceSpawner.h"
#include "Police/States/Guns/ActorHandgunShootState.h"
#include "Police/States/Guns/ActorSniperShootState.h"
#include "Police/Tank/TankAttackState.h"
#include "Police/Tank/TankHealthModule.h"
#include "Police/Tank/TankLandingModule.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankStates.h"
#include "Police/Tank/TankTurretModule.h"
#include "Police/Vehicles/PoliceVehicleLogic.h"
#include "Police/Vehicles/TrafficController.h"
#include "Police/Vehicles/VehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/ComboView.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/Revive/RevivePopUp.h"
#include "UI/Revive/ReviveService.h"
#include "UI/Tournament/MayhemCanvas.h"
#include "Weapons/Guns/Gun.h"

#include "platform/admediation/AdMediationStandIn.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"

#include <cmath>

using namespace Engine;
using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;

namespace
{
class MayhemInTownTest : public TestSupport::TownWithPublisherSdkFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        ASSERT_TRUE(BirdHealth != nullptr && Wanted != nullptr);
        Frames(30);
    }
    ComboService& Combo() { return Contexts.SceneContainer().Resolve<ComboService>(); }

    // Five stars with only the tank to answer them: the SWAT helicopter, which would come first, is sent off,
    // and the tank helicopter carries the tank in and lets it land near the bird.
    void BringTank(Actor& tank)
    {
        auto* spawner = Town->FindObjectOfType<PoliceSpawner>();
        Object::Destroy(&spawner->Helicopter()->GetGameObject());
        Frames(1);
        Wanted->SetWantedLevel(5.0f);
        ASSERT_TRUE(RunUntil(3.0f, [&] { return tank.GetGameObject().ActiveSelf(); })) << "carried in";
        auto& landing = tank.GetModule<TankLandingModule>();
        ASSERT_TRUE(RunUntil(40.0f, [&] { return !landing.IsLanded(); })) << "let go over its point";
        ASSERT_TRUE(RunUntil(5.0f, [&] { return landing.IsLanded(); })) << "and landed";
    }

    void ShootDown(DroneReferences& drone)
    {
        auto& states = drone.GetGameObject().GetComponent<Actor>()->GetModule<StateMachineModule>();
        // Called back, it holds still where it is for the shot.
        states.ChangeState(DroneStateId(DroneStates::Idle));
        Run(0.5f);
        // As a player would, it shoots again when a shot misses (the bird and its camera are pushed about).
        bool down = false;
        for (int shot = 0; shot < 3 && !down; ++shot)
        {
            ASSERT_TRUE(AimAt(drone.Rigidbody()->GetTransform()));
            Press(Hud->HitButton());
            down = RunUntil(0.8f, [&] { return states.IsState(DroneStateId(DroneStates::KnockOut)); });
        }
        ASSERT_TRUE(down);
    }
    RevivePopUp& DieAndGetOffer()
    {
        RevivePopUp* popUp = Town->FindObjectOfType<RevivePopUp>();
        EXPECT_NE(popUp, nullptr);
        BirdHealth->ApplyDamage(1000.0f);
        EXPECT_TRUE(RunUntil(1.5f, [&] { return popUp->IsOpen(); }));
        return *popUp;
    }
    GameObject& Button(RevivePopUp& popUp, const char* name)
    {
        return popUp.GetTransform().Find(std::string("RevivePanel/") + name)->GetGameObject();
    }
    static std::string TextOf(const GameObject& object) { return object.GetComponent<Text>()->GetText(); }
};

TEST_F(MayhemInTownTest, KnockOutsScoreWithTheMultiplierARewardedAdRevivesAndTheSecondDeathRestartsTheTown)
{
    // The police drones at their bases; the patrol drones and the helicopter are drone-like actors too.
    std::vector<DroneReferences*> drones;
    for (DroneReferences* drone : Town->FindObjectsOfType<DroneReferences>())
        if (drone->GetGameObject().GetComponent<PoliceDroneLaunchModule>() != nullptr)
            drones.push_back(drone);
    ASSERT_EQ(drones.size(), 2u);
    auto* comboView = Town->FindObjectOfType<ComboView>(true);
    ASSERT_NE(comboView, nullptr);
    EXPECT_FALSE(comboView->GetGameObject().ActiveSelf()) << "hidden until the first hit";

    Bird->Teleport({-3.0f, 0.05f, -28.5f});
    Run(0.5f);
    ASSERT_NE(TakeFrom("PistolStand"), nullptr);
    // Into the open street, clear of the stands' rows that would stand between the camera and the drones.
    Bird->Teleport({0.0f, 0.05f, -12.0f});
    Run(0.5f);
    // Four stars send the drones up; five would bring the helicopter and the tank in between.
    Wanted->SetWantedLevel(4.0f);
    Run(6.0f);
    ASSERT_TRUE(Combo().IsStarted());

    ShootDown(*drones[0]);
    EXPECT_EQ(Combo().Points(), 40) << "the first knock-out scores at x1";
    EXPECT_FLOAT_EQ(Combo().Multipliers(), 1.5f);
    EXPECT_TRUE(comboView->GetGameObject().ActiveSelf());
    ShootDown(*drones[1]);
    EXPECT_EQ(Combo().Points(), 40 + 60) << "the second scores with the multiplier the first built";
    auto shown = [&](const char* name) { return TextOf(comboView->GetTransform().Find(name)->GetGameObject()); };
    EXPECT_TRUE(RunUntil(3.0f, [&] { return shown("TotalPoints") == "100"; })) << "the total arrives with the numbers";
    EXPECT_EQ(shown("Multiplier"), "x2.00");

    // The first death: the offer opens with the ad button, since the player owns no grand no-ads.
    auto* popUp = Town->FindObjectOfType<RevivePopUp>();
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(RunUntil(20.0f, [] { return BrisvaneAds::rewardedFetched; })) << "the stand-in loads a rewarded ad";
    BirdHealth->ApplyDamage(1000.0f);
    ASSERT_TRUE(RunUntil(1.5f, [&] { return popUp->IsOpen(); }));
    GameObject& adButton = popUp->GetTransform().Find("RevivePanel/AdRevive")->GetGameObject();
    EXPECT_TRUE(adButton.ActiveInHierarchy());
    EXPECT_FALSE(popUp->GetTransform().Find("RevivePanel/FreeRevive")->GetGameObject().ActiveSelf());
    Tap(ScreenOf(*adButton.GetComponent<RectTransform>()), 4);
    EXPECT_TRUE(popUp->IsWaitingForAd());
    ASSERT_TRUE(RunUntil(30.0f, [&] { return !BirdHealth->IsDead(); })) << "the watched ad revives the bird";
    EXPECT_FALSE(popUp->IsOpen());
    EXPECT_TRUE(Combo().IsStarted()) << "a revive keeps the combo";
    EXPECT_EQ(Combo().Points(), 100);

    // The second death fails at once: the combo ends as caught on the result screen, the best is stored, and
    // Continue starts the town over.
    const int before = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>().Data().HighScore;
    ASSERT_LT(before, 100);
    Run(5.5f);
    BirdHealth->ApplyDamage(1000.0f);
    Scene* first = Town;
    ASSERT_TRUE(RunUntil(1.5f, [&] { return !Combo().IsStarted(); }));
    EXPECT_FALSE(popUp->IsOpen()) << "no second offer";
    EXPECT_EQ(Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>().Data().HighScore, 100);
    auto* result = Town->FindObjectOfType<MayhemCanvas>(true);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(RunUntil(1.5f, [&] { return result->IsOpen(); }));
    Run(2.0f);
    EXPECT_EQ(Runtime.Scenes().ActiveScene(), first) << "the result screen waits for the player";
    Press(result->GetTransform().Find("Panel/ContinueButton")->GetGameObject().GetComponent<CustomButton>(), 0.15f);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return Runtime.Scenes().ActiveScene() != first; })) << "the town reloads";
    Frames(5);
    FindTown();
    ASSERT_NE(BirdHealth, nullptr);
    EXPECT_FALSE(BirdHealth->IsDead());
    EXPECT_EQ(Combo().Points(), 0);
}

TEST_F(MayhemInTownTest, WithTheGrandNoAdsTheReviveIsFreeAndALaterDeathWithoutAComboRestartsTheTown)
{
    Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>().Data().GrandNoAdsPurchased = true;
    RevivePopUp& popUp = DieAndGetOffer();
    GameObject& free = Button(popUp, "FreeRevive");
    ASSERT_TRUE(free.ActiveInHierarchy());
    EXPECT_FALSE(Button(popUp, "AdRevive").ActiveSelf());
    Tap(ScreenOf(*free.GetComponent<RectTransform>()), 4);
    EXPECT_FALSE(BirdHealth->IsDead());
    EXPECT_FALSE(popUp.IsOpen());
    EXPECT_FALSE(popUp.GetTransform().Find("RevivePanel")->GetGameObject().ActiveSelf());

    Run(5.5f);
    Scene* first = Town;
    BirdHealth->ApplyDamage(1000.0f);
    Run(1.2f);
    EXPECT_FALSE(popUp.IsOpen()) << "one offer per town";
    EXPECT_TRUE(RunUntil(10.0f, [&] { return Runtime.Scenes().ActiveScene() != first; }));
}

TEST_F(MayhemInTownTest, TheCountdownWaitsOutTheAdThenFailsOnceAndALateRewardChangesNothing)
{
    Platform::AdMediationStandIn& ads = Platform::AdMediationStandIn::Ensure(Runtime);
    ads.GetSettings().Rewarded.Show = Platform::AdShowOutcome::Skipped;
    ads.GetSettings().Rewarded.ShowSeconds = 3.0;
    ASSERT_TRUE(RunUntil(20.0f, [] { return BrisvaneAds::rewardedFetched; }));
    RevivePopUp& popUp = DieAndGetOffer();
    int failures = 0;
    Contexts.SceneContainer().Resolve<ReviveService>().OnReviveFail.Subscribe([&] { ++failures; });
    // The ad starts with a second left on the countdown and plays for three.
    Run(9.0f);
    Tap(ScreenOf(*Button(popUp, "AdRevive").GetComponent<RectTransform>()), 4);
    ASSERT_TRUE(popUp.IsWaitingForAd());
    Run(2.5f);
    EXPECT_TRUE(popUp.IsOpen()) << "the countdown stood still while the ad played";
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return !popUp.IsWaitingForAd(); })) << "the skipped ad answers";
    EXPECT_TRUE(BirdHealth->IsDead()) << "a skipped ad gives no revive";
    Scene* first = Town;
    ASSERT_TRUE(RunUntil(1.5f, [&] { return failures == 1; })) << "the rest of the countdown runs out";
    EXPECT_FALSE(popUp.IsOpen());
    EXPECT_FALSE(Contexts.SceneContainer().Resolve<CoroutineService>().IsRunning(RevivePopUp::TIMER_ID))
        << "the countdown's id is free again";
    popUp.OnAdWatched(true);
    EXPECT_TRUE(BirdHealth->IsDead()) << "a reward after the failure revives nobody";
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(RunUntil(10.0f, [&] { return Runtime.Scenes().ActiveScene() != first; }))
        << "no combo: the town reloads";
}

TEST_F(MayhemInTownTest, AtFiveStarsTheDeliveredTankTurnsItsTurretOnTheBirdAndFiresRockets)
{
    PoliceSpawner* spawner = Town->FindObjectOfType<PoliceSpawner>();
    ASSERT_NE(spawner, nullptr);
    Actor* tank = spawner->Tank();
    ASSERT_NE(tank, nullptr);
    EXPECT_FALSE(tank->GetGameObject().ActiveSelf()) << "hidden until five stars";
    Bird->Teleport({-3.0f, 0.05f, -28.5f});
    Wanted->SetWantedLevel(4.0f);
    Run(1.0f);
    EXPECT_FALSE(tank->GetGameObject().ActiveSelf());
    // Taken before the delivery: a tank let down beside the bird may fire before the test looks at it.
    const Vector3 seated = tank->GetModule<TankTurretModule>().Muzzle()->GetLocalPosition();

    BringTank(*tank);
    auto& states = tank->GetModule<StateMachineModule>();
    EXPECT_TRUE(states.IsState(TankStateId(TankStates::Attack)));
    auto& turret = tank->GetModule<TankTurretModule>();
    const int birdHealthBefore = static_cast<int>(BirdHealth->Health());
    const int shotsBefore = turret.ShotsFired();
    ASSERT_TRUE(RunUntil(12.0f, [&] { return turret.ShotsFired() > shotsBefore; })) << "it reloads, aims and fires";
    const Vector3 toBird = Normalize(Bird->LocomotionRigTransform()->GetPosition() - turret.Muzzle()->GetPosition());
    EXPECT_GT(Dot(turret.Muzzle()->Forward(), toBird), 0.95f) << "the muzzle was on the bird";
    Frames(4);
    EXPECT_LT(turret.Muzzle()->GetLocalPosition().z, seated.z - 0.3f) << "the barrel recoils";
    EXPECT_TRUE(RunUntil(3.0f, [&] { return BirdHealth->Health() < birdHealthBefore || BirdHealth->IsDead(); }))
        << "the rocket hurts the bird";
    // The next shot may already be on its way by the time the rocket lands, so the barrel is home again within one
    // recoil's length rather than at a fixed moment.
    EXPECT_TRUE(RunUntil(1.0f, [&] { return Distance(turret.Muzzle()->GetLocalPosition(), seated) < 0.01f; }))
        << "the barrel comes home";

    // A bird on the move is led: the aim runs ahead of it by its speed over the rocket's flight.
    auto& attack = *tank->GetGameObject().GetComponentInChildren<TankAttackState>();
    const Vector3 start = Bird->LocomotionRigTransform()->GetPosition();
    for (int i = 1; i <= 20; ++i)
    {
        Bird->Teleport(start + Vector3(0.1f * static_cast<float>(i), 0.0f, 0.0f));
        Frame();
    }
    const Vector3 lead = attack.PredictTarget() - Bird->LocomotionRigTransform()->GetPosition();
    EXPECT_GT(lead.x, 0.5f) << "ahead along its path";
    EXPECT_LT(std::fabs(lead.z), 0.5f * lead.x);
}

TEST_F(MayhemInTownTest, OnlyDamagingHitsWearTheTankDownAndOnlyTheBirdsKnockOutScores)
{
    PoliceSpawner* spawner = Town->FindObjectOfType<PoliceSpawner>();
    Actor* tank = spawner->Tank();
    ASSERT_NE(tank, nullptr);
    Bird->Teleport({-3.0f, 0.05f, -28.5f});
    BringTank(*tank);
    auto& health = tank->GetModule<TankHealthModule>();
    auto& states = tank->GetModule<StateMachineModule>();
    HitRecieverBase* receiver = tank->GetModule<TankReferencesModule>().HitReciever();
    Rigidbody* body = tank->GetModule<TankReferencesModule>().Rigidbody();
    ASSERT_TRUE(receiver != nullptr && body != nullptr);
    const auto& hull = tank->GetModule<TankReferencesModule>().MeshFilters();
    ASSERT_EQ(hull.size(), 1u);
    auto& turret = tank->GetModule<TankTurretModule>();
    const Vector3 seat = turret.Turret()->GetLocalPosition();
    std::vector<bool> knockouts;
    health.OnKnockout.Subscribe([&](bool byPlayer) { knockouts.push_back(byPlayer); });
    Engine::Ref<GameObject> birdObject(&Bird->GetGameObject());
    auto hit = [&](ImpactType type, int damage)
    { receiver->Hit(HitParams(birdObject, type, {}, body->GetPosition(), Vector3(0.0f, 0.0f, 1.0f), -1.0f, damage)); };

    for (ImpactType harmless : {ImpactType::Water, ImpactType::Harpoon, ImpactType::Shocker, ImpactType::None})
        hit(harmless, 500);
    EXPECT_EQ(health.Health(), health.MaxHealth()) << "only gun, dropping and frost hits do harm";
    EXPECT_TRUE(knockouts.empty());

    // Explosions, as police rockets make them, finish it without the bird's credit.
    auto& events = Contexts.SceneContainer().Resolve<Velmora::QES::QueriedEventSystem>();
    for (int i = 0; i < 3; ++i)
    {
        const Vector3 at = body->GetPosition() + Vector3(0.0f, 0.0f, -2.0f);
        auto blast = std::make_unique<Velmora::QES::ExplosionEventMessage>();
        blast->Position = at;
        blast->Force = 1.0f;
        events.SendSpatialEvent(at, 5.0f, std::move(blast));
        Frames(2);
    }
    ASSERT_EQ(knockouts, std::vector<bool>{false});
    EXPECT_TRUE(states.IsState(TankStateId(TankStates::Knockout)));
    ASSERT_NE(turret.TurretRigidbody(), nullptr) << "the explosion throws the turret off";
    Run(1.5f);
    // The throw is a small kick (an impulse of 10 on 300 kg); how far the loose turret slides depends on where the
    // tank came to rest.
    EXPECT_GT(Distance(turret.Turret()->GetLocalPosition(), seat), 0.05f) << "off its seat";
    EXPECT_EQ(Combo().Points(), 0);
    hit(ImpactType::Gun, 50);
    EXPECT_EQ(health.Health(), health.MaxHealth()) << "a knocked-out tank takes no hits";

    // Back in the fight (as after a return), the turret is seated again and the bird's gun wears the tank down
    // through the damage rows.
    states.ChangeState(TankStateId(TankStates::Attack));
    Frames(2);
    EXPECT_EQ(turret.TurretRigidbody(), nullptr);
    EXPECT_NEAR(Distance(turret.Turret()->GetLocalPosition(), seat), 0.0f, 0.001f);
    EXPECT_EQ(hull[0]->SharedMesh(), RenderWorld::Of(Runtime).Assets().LoadMesh("meshes/TankHull")) << "intact";
    hit(ImpactType::Gun, 100);
    hit(ImpactType::Poop, 60);
    EXPECT_EQ(health.Health(), health.MaxHealth() - 160);
    EXPECT_EQ(health.CurrentDamageStateID(), 1) << "smoking below half";
    EXPECT_EQ(hull[0]->SharedMesh(), RenderWorld::Of(Runtime).Assets().LoadMesh("meshes/TankHullDented"))
        << "and dented";
    hit(ImpactType::Frost, 200);
    ASSERT_EQ(knockouts, (std::vector<bool>{false, true}));
    EXPECT_EQ(health.Health(), health.MaxHealth()) << "filled up at the knock-out";
    EXPECT_EQ(Combo().Points(), 150) << "the tank's knock-out is the bird's combo hit";

    // A combo past 500 points toughens the tank: the maximum grows, the hit points wait for the next refill.
    Combo().Combo(ComboEntity{"Test", 400, 0.0f, ""});
    EXPECT_EQ(health.MaxHealth(), 400);
    EXPECT_EQ(health.Health(), 300);
}

TEST_F(MayhemInTownTest, CarsTheBirdWrecksDuringAComboScoreAndTheGrowingComboToughensThePolice)
{
    Wanted->SetWantedLevel(3.0f);
    Run(3.0f);
    ASSERT_TRUE(Combo().IsStarted());
    std::vector<VehicleLogic*> cars;
    VehicleLogic* policeCar = nullptr;
    for (const auto& spawned : Town->FindObjectOfType<TrafficController>()->SpawnedCars())
        if (spawned->GetComponent<PoliceVehicleLogic>() != nullptr)
            policeCar = spawned.Get();
        else
            cars.push_back(spawned.Get());
    ASSERT_TRUE(cars.size() == 2u && policeCar != nullptr);
    VehicleLogic* car = cars[0];
    auto wreck = [&](VehicleLogic& target, GameObject* by)
    {
        Rigidbody* body = target.GetComponent<Rigidbody>();
        target.GetComponent<HitRecieverBase>()->Hit(HitParams(Engine::Ref<GameObject>(by), ImpactType::Gun, {},
                                                              body->GetPosition(), {}, -1.0f, target.Health()));
        EXPECT_TRUE(target.IsWrecked());
    };

    wreck(*car, &Bird->GetGameObject());
    EXPECT_EQ(Combo().Points(), 60) << "a car at x1";
    wreck(*policeCar, &Bird->GetGameObject());
    EXPECT_EQ(Combo().Points(), 60 + 150) << "the police car with the multiplier the car built";
    // A crash the bird did not cause scores nothing.
    wreck(*cars[1], &Town->CreateGameObject("Passer"));
    EXPECT_EQ(Combo().Points(), 210);

    // Past 1000 points the police hit harder and the cars come back tougher; a wreck's health waits.
    const float before =
        Town->FindObjectsOfType<Velmora::Zoo::Actors::ActorHandgunShootState>().front()->PlayerDamage();
    EXPECT_FLOAT_EQ(before, 10.0f);
    Combo().Combo(ComboEntity{"Test", 400, 0.0f, ""});
    ASSERT_EQ(Combo().Points(), 1010);
    for (auto* handgun : Town->FindObjectsOfType<Velmora::Zoo::Actors::ActorHandgunShootState>(true))
        EXPECT_FLOAT_EQ(handgun->PlayerDamage(), 16.0f) << handgun->GetGameObject().GetName();
    auto snipers = Town->FindObjectsOfType<Velmora::Zoo::Actors::ActorSniperShootState>(true);
    ASSERT_FALSE(snipers.empty());
    for (auto* sniper : snipers)
        EXPECT_FLOAT_EQ(sniper->PlayerDamage(), 45.0f);
    EXPECT_EQ(car->MaxHealth(), 75);
    EXPECT_EQ(car->Health(), 50);
    EXPECT_EQ(policeCar->MaxHealth(), 75);
}

} // namespace
