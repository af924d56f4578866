#include "support/RuntimeFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "NPC/Splines/SplineEvaluateSystem.h"
#include "NPC/Splines/SplinePoint.h"
#include "Police/Vehicles/TrafficController.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
// Cars without physics or areas: what the start sequence and the controller's placement do on their own.
class VehicleLogicTest : public TestSupport::RuntimeFixture
{
protected:
    VehicleLogicTest()
    {
        Runtime.Jobs().SetJobWorkerCount(0);
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Systems");
        auto* manager = go.AddComponent<UltimateJobManager>();
        System = go.AddComponent<SplineEvaluateSystem>();
        System->Construct(*manager);
        GameObject& road = PersistentScene().CreateGameObject("Road");
        Road = road.AddComponent<Platform::SplineContainer>();
        Platform::BezierKnot a;
        a.TangentOut = {0, 0, 4};
        Platform::BezierKnot b;
        b.Position = {0, 0, 12};
        b.TangentIn = {0, 0, -4};
        Road->AddSpline(Platform::Spline({a, b}, false));
        Runtime.Behaviours().EndBatch({&go, &road});
    }

    VehicleLogic& Car(const char* name)
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject(name);
        go.GetTransform().SetPosition({50, 0, 50});
        auto* point = go.AddComponent<SplinePoint>();
        point->Construct(*System);
        auto* car = go.AddComponent<VehicleLogic>();
        car->splinePoint = point;
        Runtime.Behaviours().EndBatch({&go});
        return *car;
    }

    SplineEvaluateSystem* System = nullptr;
    Platform::SplineContainer* Road = nullptr;
};

TEST_F(VehicleLogicTest, AnUninitialisedCarStaysParkedAndJoinsNoJob)
{
    VehicleLogic& car = Car("Parked");
    Frames(10);
    EXPECT_FALSE(car.IsActive);
    EXPECT_FALSE(car.GetSplinePoint()->IsRegistered());
    EXPECT_EQ(System->TotalCountOfEntities(), 0);
    EXPECT_EQ(car.GetTransform().GetPosition(), Vector3(50, 0, 50));
}

TEST_F(VehicleLogicTest, PlacementStopsWhenTheRoadPointsRunOut)
{
    // A 12 m road holds two slots of a 4 m car and a 2 m gap: the third car is left parked.
    std::vector<VehicleLogic*> cars = {&Car("A"), &Car("B"), &Car("C")};
    Runtime.Behaviours().BeginBatch();
    GameObject& go = PersistentScene().CreateGameObject("Traffic");
    auto* controller = go.AddComponent<TrafficController>();
    controller->_carSplineContainers = {Road};
    for (VehicleLogic* car : cars)
        controller->_spawnedCars.emplace_back(car);
    controller->_vehicleLength = 4.0f;
    controller->_vehicleMinDistance = 2.0f;
    Runtime.Behaviours().EndBatch({&go});
    Frames(10);
    EXPECT_EQ(controller->VehicleOffsetPoints().size(), 2u);
    int driving = 0;
    for (VehicleLogic* car : cars)
        driving += car->IsActive ? 1 : 0;
    EXPECT_EQ(driving, 2);
    EXPECT_EQ(System->TotalCountOfEntities(), 2);
}

TEST_F(VehicleLogicTest, APavementOf110MetresHoldsTenJitteredPedestrianPoints)
{
    Runtime.Behaviours().BeginBatch();
    GameObject& pavement = PersistentScene().CreateGameObject("Pavement");
    auto* container = pavement.AddComponent<Platform::SplineContainer>();
    Platform::BezierKnot a;
    a.TangentOut = {0, 0, 110.0f / 3};
    Platform::BezierKnot b;
    b.Position = {0, 0, 110};
    b.TangentIn = {0, 0, -110.0f / 3};
    container->AddSpline(Platform::Spline({a, b}, false));
    GameObject& go = PersistentScene().CreateGameObject("Traffic");
    auto* controller = go.AddComponent<TrafficController>();
    controller->_pedestrianSplineContainers = {container};
    Runtime.Behaviours().EndBatch({&pavement, &go});
    controller->GetPedestrianOffsetPoints();
    const auto& points = controller->PedestrianOffsetPoints();
    ASSERT_EQ(points.size(), 10u);
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_GE(points[i].Offset, static_cast<float>(i) / 10.0f) << i;
        EXPECT_LE(points[i].Offset, static_cast<float>(i) / 10.0f + 0.1f) << i;
        EXPECT_NEAR(points[i].Position.z, points[i].Offset * 110.0f, 0.5f) << i;
    }
}
} // namespace
