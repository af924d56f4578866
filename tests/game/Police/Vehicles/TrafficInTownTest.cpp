#include "support/TownPlay.h"

#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "NPC/Splines/SplineEvaluateSystem.h"
#include "NPC/Splines/SplinePoint.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/MovingPlatformState.h"
#include "Police/Vehicles/PoliceVehicleLogic.h"
#include "Police/Vehicles/TrafficController.h"
#include "Police/Vehicles/VehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace
{
// The town as the game starts it: the traffic controller puts the cars on the ring road and they drive.
class TrafficInTownTest : public TestSupport::TownPlayFixture
{
protected:
    TrafficController* Traffic = nullptr;
    std::vector<VehicleLogic*> Cars;
    PoliceVehicleLogic* Police = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Traffic = Town->FindObjectOfType<TrafficController>();
        ASSERT_NE(Traffic, nullptr);
        for (const auto& car : Traffic->SpawnedCars())
            if (car && car->GetComponent<PoliceVehicleLogic>() == nullptr)
                Cars.push_back(car.Get());
        ASSERT_EQ(Cars.size(), 2u);
        Police = Town->FindObjectOfType<PoliceVehicleLogic>();
        ASSERT_NE(Police, nullptr);
        Frames(30);
    }

    static Vector3 Position(const VehicleLogic& car) { return car.GetTransform().GetPosition(); }
};

TEST_F(TrafficInTownTest, CarsDriveTheRingRoad)
{
    const Platform::SplineContainer* road = Traffic->VehicleOffsetPoints().front().Container.Get();
    ASSERT_NE(road, nullptr);
    std::vector<Vector3> starts;
    for (VehicleLogic* car : Cars)
    {
        ASSERT_TRUE(car->IsActive) << car->GetGameObject().GetName();
        starts.push_back(Position(*car));
    }
    EXPECT_GT(Distance(starts[0], starts[1]), 5.0f); // each its own place on the road
    Run(3.0f);
    for (size_t i = 0; i < Cars.size(); ++i)
    {
        const Vector3 now = Position(*Cars[i]);
        // Unless a pedestrian is in the way, a car covers metres, and it is always on the road.
        if (Cars[i]->ObstacleCount() == 0)
        {
            EXPECT_GT(Distance(now, starts[i]), 8.0f) << i;
        }
        EXPECT_LT(road->GetNearestPoint(now).Distance, 0.5f) << i;
        EXPECT_NEAR(now.y, 0.05f, 0.05f) << i;
    }
}

TEST_F(TrafficInTownTest, ACarStopsForThePedestrianCrossingAndDrivesOn)
{
    Transform* walker = nullptr;
    for (auto* t : Runtime.Scenes().ActiveScene()->FindObjectsOfType<Transform>())
        if (t->GetGameObject().GetName() == "CrossingPedestrian")
            walker = t;
    ASSERT_NE(walker, nullptr);
    // Wait for the pedestrian to step onto the road's southern lane, heading across it.
    float previousZ = walker->GetPosition().z;
    bool stepping = false;
    for (int frame = 0; frame < 60 * 40 && !stepping; ++frame)
    {
        Frame();
        const float z = walker->GetPosition().z;
        stepping = previousZ < 35.5f && z >= 35.5f;
        previousZ = z;
    }
    ASSERT_TRUE(stepping) << "the pedestrian never crossed";
    // A car comes along the lane toward the crossing, ten metres off.
    VehicleLogic* car = Cars[0];
    Platform::SplineContainer* road = Traffic->VehicleOffsetPoints().front().Container.Get();
    const float offset = road->GetNearestPoint({70.0f, 0.0f, 37.5f}).T;
    SplinePoint& follower = *car->GetSplinePoint();
    follower.Deactivate();
    car->Initialize(*road, offset);
    follower.Activate();
    car->GetComponent<Rigidbody>()->SetPosition(road->EvaluatePosition(offset));
    bool met = false;
    for (int frame = 0; frame < 60 * 2 && !met; ++frame)
    {
        Frame();
        met = car->ObstacleCount() > 0;
    }
    ASSERT_TRUE(met);
    // Past the short coast it stands while the pedestrian is in front of it, short of the crossing.
    Run(car->delayToStop + 1.0f);
    ASSERT_GT(car->ObstacleCount(), 0);
    const Vector3 waiting = Position(*car);
    Run(0.3f);
    EXPECT_LT(Distance(Position(*car), waiting), 0.2f);
    EXPECT_GT(waiting.x, walker->GetPosition().x + 1.5f);
    for (int frame = 0; frame < 60 * 20 && car->ObstacleCount() > 0; ++frame)
        Frame();
    ASSERT_EQ(car->ObstacleCount(), 0);
    const Vector3 clear = Position(*car);
    Run(3.0f);
    EXPECT_GT(Distance(Position(*car), clear), 3.0f);
}

TEST_F(TrafficInTownTest, TheBirdLandsOnACarAndRidesIt)
{
    VehicleLogic* car = Cars[0];
    Rigidbody* body = car->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Dropped just over the roof, a little ahead, as a bird landing on a passing car.
    Bird->Teleport(body->GetPosition() + body->GetRotation() * Vector3(0.0f, 1.55f, 0.8f));
    Run(0.6f);
    ASSERT_TRUE(Bird->GetState<MovingPlatformState>()->IsActive());
    const Vector3 start = Bird->GetTransform().GetPosition();
    Run(2.0f);
    const Vector3 now = Bird->GetTransform().GetPosition();
    if (car->ObstacleCount() == 0)
    {
        EXPECT_GT(Distance(now, start), 4.0f);
    }
    // Still on the roof, not left behind on the road.
    EXPECT_LT(Distance(Vector3(now.x, 0.0f, now.z), Vector3(body->GetPosition().x, 0.0f, body->GetPosition().z)), 2.0f);
    EXPECT_GT(now.y, 1.2f);
}

TEST_F(TrafficInTownTest, APoliceCarShowsItsTurretAtOneStarFiresAtTheBirdAndPacksUpWithoutStars)
{
    WantedSystem* wanted = Runtime.Scenes().ActiveScene()->FindObjectOfType<WantedSystem>();
    ASSERT_NE(wanted, nullptr);
    Transform* turret = Police->Turret();
    ASSERT_NE(turret, nullptr);
    EXPECT_FALSE(Police->IsWarned());
    EXPECT_FALSE(turret->GetGameObject().ActiveSelf());

    wanted->SetWantedLevel(1.0f);
    ASSERT_EQ(wanted->WantedLevel(), 1);
    EXPECT_TRUE(Police->IsWarned());
    Run(0.3f);
    EXPECT_TRUE(turret->GetGameObject().ActiveSelf());
    EXPECT_NEAR(turret->GetLocalScale().x, 2.0f, 0.01f);
    // A second star changes nothing; the bird standing ahead of the car and off the road is seen and shot at.
    wanted->SetWantedLevel(2.0f);
    EXPECT_TRUE(Police->IsWarned());
    const Transform& car = Police->GetTransform();
    Bird->Teleport(car.GetPosition() + car.Forward() * 7.0f + car.Right() * 4.0f + Vector3(0.0f, 0.1f, 0.0f));
    for (int frame = 0; frame < 60 * 6 && Police->ShotsFired() == 0; ++frame)
        Frame();
    ASSERT_GT(Police->ShotsFired(), 0) << "detected " << Police->PlayerDetected();
    // At the shot the muzzle points at the spot just ahead of the bird's rig.
    const Transform* rig = Bird->LocomotionRigTransform();
    const Vector3 toBird = rig->GetPosition() + rig->Forward() - Police->ShootingPoint()->GetPosition();
    EXPECT_LT(Angle(Police->ShootingPoint()->Forward(), toBird), 6.0f);
    // Shots come at the interval, not every frame.
    const int shots = Police->ShotsFired();
    Run(0.5f);
    EXPECT_LE(Police->ShotsFired(), shots + 1);

    wanted->SetWantedLevel(0.0f);
    ASSERT_TRUE(ContinueFromMayhemResult()) << "the chase ends on the result screen, and Continue plays on";
    EXPECT_FALSE(Police->IsWarned());
    Run(0.3f);
    EXPECT_FALSE(turret->GetGameObject().ActiveSelf());
    const int afterCalm = Police->ShotsFired();
    Run(2.0f);
    EXPECT_EQ(Police->ShotsFired(), afterCalm);
}
TEST_F(TrafficInTownTest, BulletsAndDroppingsWreckACarWhichComesBackUnseenAndWhole)
{
    VehicleLogic& car = *Cars[0];
    HitRecieverBase* receiver = car.GetComponent<HitRecieverBase>();
    ASSERT_NE(receiver, nullptr);
    Rigidbody& body = *car.GetComponent<Rigidbody>();
    std::vector<bool> crashes;
    car.OnCrash.Subscribe([&](bool byPlayer) { crashes.push_back(byPlayer); });
    GameObject& passer = Runtime.Scenes().ActiveScene()->CreateGameObject("Passer");
    auto hit = [&](GameObject& from, ImpactType type, int damage)
    { receiver->Hit(HitParams(Ref<GameObject>(&from), type, {}, body.GetPosition(), {}, -1.0f, damage)); };

    hit(Bird->GetGameObject(), ImpactType::Water, 100);
    hit(Bird->GetGameObject(), ImpactType::Frost, 100);
    EXPECT_EQ(car.Health(), 50) << "water and frost do a car no harm";
    hit(Bird->GetGameObject(), ImpactType::Gun, 30);
    EXPECT_EQ(car.CurrentDamageStateID(), 1) << "smoking at 20";
    // Someone else's shot finishes it: a crash, but not the bird's.
    hit(passer, ImpactType::Gun, 20);
    ASSERT_EQ(crashes, std::vector<bool>{false});
    EXPECT_TRUE(car.IsWrecked());
    EXPECT_FALSE(car.IsActive);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(car.Health(), 50) << "refilled at the crash";
    EXPECT_EQ(car.CurrentDamageStateID(), 2);
    hit(Bird->GetGameObject(), ImpactType::Gun, 100);
    EXPECT_EQ(crashes.size(), 1u) << "a wreck does not crash again";

    // With the bird beside it the wreck stays put.
    for (int i = 0; i < 14; ++i)
    {
        Bird->Teleport(body.GetPosition() + Vector3(3.0f, 0.0f, 0.0f));
        Run(0.5f);
    }
    EXPECT_TRUE(car.IsWrecked());
    // Far off and past it, the camera looking on along the street away from it, it is back on the road, whole.
    Bird->Teleport(body.GetPosition() + Vector3(0.0f, 0.3f, 25.0f));
    Run(2.0f);
    ASSERT_FALSE(car.IsWrecked());
    EXPECT_TRUE(car.IsActive);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(car.CurrentDamageStateID(), 0);
    const Platform::SplineContainer* road = Traffic->VehicleOffsetPoints().front().Container.Get();
    EXPECT_LT(road->GetNearestPoint(Position(car)).Distance, 0.5f);

    // The bird's own shots crash it as the bird's; an explosion as well, but a wreck only once.
    hit(Bird->GetGameObject(), ImpactType::Poop, 50);
    auto& events = Contexts.SceneContainer().Resolve<Velmora::QES::QueriedEventSystem>();
    auto blast = std::make_unique<Velmora::QES::ExplosionEventMessage>();
    blast->Position = body.GetPosition();
    blast->Force = 1.0f;
    events.SendSpatialEvent(body.GetPosition(), 3.0f, std::move(blast));
    Frames(2);
    EXPECT_EQ(crashes, (std::vector<bool>{false, true}));
}

TEST_F(TrafficInTownTest, ABirdInTheWayOfACarIsThrownForwardAndUpByItsFront)
{
    VehicleLogic& car = *Cars[0];
    ASSERT_TRUE(RunUntil(3.0f, [&] { return car.IsActive && car.ObstacleCount() == 0; }));
    Rigidbody& bird = *Bird->Rigidbody();
    // A few metres ahead on its road, standing: the car's front reaches the bird.
    const Vector3 forward = car.GetTransform().Forward();
    Bird->Teleport(Position(car) + forward * 5.0f + Vector3(0.0f, 0.05f, 0.0f));
    Run(0.1f);
    float up = 0.0f;
    float ahead = 0.0f;
    ASSERT_TRUE(RunUntil(4.0f,
                         [&]
                         {
                             up = std::max(up, bird.GetVelocity().y);
                             ahead = std::max(ahead, Dot(bird.GetVelocity(), forward));
                             return up > 3.0f;
                         }))
        << "thrown up, not just shoved along";
    EXPECT_GT(ahead, 3.0f) << "and on in the car's direction";
    Run(1.0f);
    EXPECT_GT(Dot(Bird->LocomotionRigTransform()->GetPosition() - Position(car), forward), 0.0f)
        << "it lands ahead of the car, not under it";
}

} // namespace
