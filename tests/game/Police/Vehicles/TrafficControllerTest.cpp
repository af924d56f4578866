// The traffic controller over real physics and a real camera: which stored road point it hands a wreck (the
// first the camera does not see and no car stands on), the wreck waiting for one, and the pedestrians it thins
// out when the scene asks for fewer.
#include "support/RuntimeFixture.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "NPC/Splines/SplineEvaluateSystem.h"
#include "NPC/Splines/SplinePoint.h"
#include "Police/Vehicles/TrafficController.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
constexpr int CarLayer = 12;

// A straight 100 m road along +X holding ten points 10 m apart (a 4 m car and a 6 m gap), watched by a camera
// 30 m back whose 40 degree view takes in the points at 0 and 10 m only.
class TrafficControllerTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    SplineEvaluateSystem* System = nullptr;
    Platform::SplineContainer* Road = nullptr;
    TrafficController* Traffic = nullptr;

    TrafficControllerTest()
    {
        Runtime.Jobs().SetJobWorkerCount(0);
        Runtime.Behaviours().BeginBatch();
        GameObject& systems = PersistentScene().CreateGameObject("Systems");
        auto* manager = systems.AddComponent<UltimateJobManager>();
        System = systems.AddComponent<SplineEvaluateSystem>();
        System->Construct(*manager);
        GameObject& road = PersistentScene().CreateGameObject("Road");
        Road = road.AddComponent<Platform::SplineContainer>();
        Platform::BezierKnot a;
        a.TangentOut = {100.0f / 3, 0, 0};
        Platform::BezierKnot b;
        b.Position = {100, 0, 0};
        b.TangentIn = {-100.0f / 3, 0, 0};
        Road->AddSpline(Platform::Spline({a, b}, false));
        GameObject& eye = PersistentScene().CreateGameObject("Eye");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 2, -30});
        auto* camera = eye.AddComponent<Camera>();
        camera->SetFieldOfView(40.0f);
        camera->SetAspect(1.0f);
        Runtime.Behaviours().EndBatch({&systems, &road, &eye});
    }

    // Started with `cars` to place; Start takes the camera and builds the points.
    void StartTraffic(std::vector<VehicleLogic*> cars = {})
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Traffic");
        Traffic = go.AddComponent<TrafficController>();
        Traffic->_carSplineContainers = {Road};
        for (VehicleLogic* car : cars)
            Traffic->_spawnedCars.emplace_back(car);
        Traffic->_vehicleLength = 4.0f;
        Traffic->_vehicleMinDistance = 6.0f;
        Traffic->_vehicleLayerMask = 1 << CarLayer;
        Runtime.Behaviours().EndBatch({&go});
        Frame();
        ASSERT_EQ(Traffic->VehicleOffsetPoints().size(), 10u);
    }

    // A 2 m box on the car layer at x; with `isCar` it carries a VehicleLogic (parked, never placed).
    GameObject& Block(float x, bool isCar = true)
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject(isCar ? "ParkedCar" : "Kerb");
        go.SetLayer(CarLayer);
        go.GetTransform().SetPosition({x, 0, 0});
        go.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        if (isCar)
            go.AddComponent<VehicleLogic>();
        Runtime.Behaviours().EndBatch({&go});
        Frame();
        return go;
    }

    // A car with a body, its follower bound to the road by the controller; its wreck waits a second.
    VehicleLogic& DrivingCar()
    {
        const std::string text = R"({"objects": [{"id": 1, "name": "Car", "layer": 12,
            "transform": {"position": [50, 0, 50]}, "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1.8, 1.4, 4]},
            {"type": "SplinePoint"},
            {"type": "VehicleLogic", "_rb": {"ref": 1, "component": "Rigidbody"},
             "splinePoint": {"ref": 1, "component": "SplinePoint"}, "_delayBeforeReset": 1}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "car.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        roots[0]->GetComponent<SplinePoint>()->Construct(*System);
        Runtime.Behaviours().EndBatch(roots);
        return *roots[0]->GetComponent<VehicleLogic>();
    }

    float FreeOffset()
    {
        TrafficController::SplineOffsetPoint free;
        return Traffic->TryGetAvailableZone(free) ? free.Offset : -1.0f;
    }
};

TEST_F(TrafficControllerTest, TheFreePointIsTheFirstTheCameraMissesThatNoCarStandsOn)
{
    StartTraffic();
    // In view: 0 and 10 m. A car at a point also fills the points either side, the test box being twice the
    // view box; something else on the car layer (a kerb, the road) takes nothing.
    EXPECT_FLOAT_EQ(FreeOffset(), 0.2f) << "the first point out of view";
    Block(20.0f);
    EXPECT_FLOAT_EQ(FreeOffset(), 0.4f) << "a car at 20 m takes the points at 20 and 30 m";
    Block(40.0f, false);
    EXPECT_FLOAT_EQ(FreeOffset(), 0.4f) << "a kerb is not a car";
    Block(50.0f);
    Block(80.0f);

    TrafficController::SplineOffsetPoint free;
    free.Offset = 0.5f;
    free.Position = {1, 2, 3};
    EXPECT_FALSE(Traffic->TryGetAvailableZone(free)) << "every point seen or taken";
    EXPECT_EQ(free.Container.Get(), nullptr);
    EXPECT_EQ(free.Offset, 0.0f);
    EXPECT_EQ(free.Position, Vector3(0.0f));
}

TEST_F(TrafficControllerTest, AWreckWaitsForAFreeUnseenPointAndGoesBackOnTheRoadThere)
{
    VehicleLogic& car = DrivingCar();
    StartTraffic({&car});
    ASSERT_EQ(car.trafficController.Get(), Traffic);
    GameObject* blockers[] = {&Block(20.0f), &Block(50.0f), &Block(80.0f)};
    ASSERT_EQ(FreeOffset(), -1.0f);
    for (int i = 0; i < 240 && !car.IsActive; ++i)
        Frame();
    ASSERT_TRUE(car.IsActive) << "started on its road point";

    car.Crash(false, false);
    ASSERT_TRUE(car.IsWrecked());
    Frames(60 * 8);
    EXPECT_TRUE(car.IsWrecked()) << "no free point: the wreck keeps waiting, wherever it fell";

    Object::Destroy(blockers[2]);
    for (int i = 0; i < 10 && car.IsWrecked(); ++i)
        Frame();
    ASSERT_FALSE(car.IsWrecked()) << "back as soon as a point frees up";
    EXPECT_LT(Distance(car.GetTransform().GetPosition(), Vector3(70, 0, 0)), 0.1f)
        << "on the first point the car at 80 m no longer fills";
}

TEST_F(TrafficControllerTest, RemovingExcessPedestriansTakesTheFirstThenTheLastOrWarnsAndTakesNone)
{
    struct Case
    {
        const char* name;
        int regular;
        bool reduce;
        int front, back;
        std::vector<int> left; // indices of the survivors
    };
    const Case cases[] = {
        {"twenty", 20, true, 10, 5, {10, 11, 12, 13, 14}},
        {"twelve: the end runs out first", 12, true, 10, 5, {}},
        {"none from the end", 11, true, 10, 0, {10}},
        {"not asked", 20, false, 10, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Traffic");
        auto* traffic = go.AddComponent<TrafficController>();
        // Held as references: the removed ones are destroyed, and only a reference can tell.
        std::vector<Ref<GameObject>> people;
        std::vector<GameObject*> batch;
        for (int i = 0; i < c.regular; ++i)
        {
            batch.push_back(&PersistentScene().CreateGameObject("Pedestrian" + std::to_string(i)));
            people.emplace_back(batch.back());
            traffic->_regularPedestrians.emplace_back(batch.back()->AddComponent<Velmora::Actors::Actor>());
        }
        traffic->_reducePedestrians = c.reduce;
        traffic->_quest2PedestriansReduceCount = c.front;
        traffic->_quest2PoliceReduceCount = c.back;
        LogCapture log;
        batch.push_back(&go);
        Runtime.Behaviours().EndBatch(batch);
        Frame();
        EXPECT_EQ(log.Contains("Removing excess pedestrians"), c.reduce);
        std::vector<int> alive;
        for (int i = 0; i < c.regular; ++i)
            if (people[static_cast<size_t>(i)])
                alive.push_back(i);
        EXPECT_EQ(alive, c.left);
        ASSERT_EQ(traffic->RegularPedestrians().size(), c.left.size());
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(traffic->RegularPedestrians()[i].Get()->GetGameObject().GetName(),
                      "Pedestrian" + std::to_string(c.left[i]));
        Object::Destroy(&go);
        for (int i : alive)
            Object::Destroy(people[static_cast<size_t>(i)].Get());
        Frame();
    }
}

TEST_F(TrafficControllerTest, TooFewPedestriansToRemoveIsAWarningAndNobodyGoes)
{
    Runtime.Behaviours().BeginBatch();
    GameObject& go = PersistentScene().CreateGameObject("Traffic");
    auto* traffic = go.AddComponent<TrafficController>();
    std::vector<GameObject*> batch;
    for (int i = 0; i < 9; ++i)
    {
        batch.push_back(&PersistentScene().CreateGameObject("Pedestrian"));
        traffic->_regularPedestrians.emplace_back(batch.back()->AddComponent<Velmora::Actors::Actor>());
    }
    traffic->_debugForceReducePedestrians = true;
    batch.push_back(&go);
    LogCapture log;
    Runtime.Behaviours().EndBatch(batch);
    Frame();
    EXPECT_EQ(log.Count("Trying to remove more pedestrians than exist."), 1);
    EXPECT_EQ(traffic->RegularPedestrians().size(), 9u);
    for (GameObject* person : batch)
        EXPECT_TRUE(Ref<GameObject>(person));
}
} // namespace
