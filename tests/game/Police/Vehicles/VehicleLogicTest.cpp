/*
 * Builds cars, roads and pavements in a test runtime and checks parking, placement, damage looks
 * and the hit shake. The scenes come about in two ways: some are put together in code and others
 * are instantiated from a JSON text, in both cases between BeginBatch and EndBatch so that fields
 * and references are filled in before the batch closes. Placement runs from the traffic controller
 * to the cars and on to the spline system, whose entity count shows how many cars joined. The
 * damage tests skip the road and call ApplyDamage directly, then read the result from the
 * transforms.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "NPC/Splines/SplineEvaluateSystem.h"
#include "NPC/Splines/SplinePoint.h"
#include "Police/Vehicles/PoliceVehicleLogic.h"
#include "Police/Vehicles/TrafficController.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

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
        // With no workers, no job runs on a worker thread, so results do not hang on thread
        // timing.
        Runtime.Jobs().SetJobWorkerCount(0);
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Systems");
        auto* manager = go.AddComponent<UltimateJobManager>();
        System = go.AddComponent<SplineEvaluateSystem>();
        System->Construct(*manager);
        GameObject& road = PersistentScene().CreateGameObject("Road");
        Road = road.AddComponent<Platform::SplineContainer>();
        Platform::BezierKnot a;
        // The handles are a third of the 12 m long, which puts the Bezier control points at z 0,
        // 4, 8 and 12. Evenly spaced control points make a straight road whose position runs
        // evenly with the offset: 0.5 lies at z 6.
        a.TangentOut = {0, 0, 4};
        Platform::BezierKnot b;
        b.Position = {0, 0, 12};
        b.TangentIn = {0, 0, -4};
        Road->AddSpline(Platform::Spline({a, b}, false));
        Runtime.Behaviours().EndBatch({&go, &road});
    }

    // Makes a car with its own spline point but puts it on no road; a test that wants it driving
    // has to hand it to a controller. The point is tied to the shared System, so it counts there
    // once it registers.
    VehicleLogic& Car(const char* name)
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject(name);
        // Well off the road, which runs along x 0, so a car that was placed by mistake would show
        // a changed position.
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

// The slots come from the road and the cars are matched to them, so a surplus car must neither
// drive nor share a slot. The length and gap are set before the batch ends because the controller
// works out the slots from them.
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
    // 12 / (4 + 2) gives 2 points, however many cars are waiting.
    EXPECT_EQ(controller->VehicleOffsetPoints().size(), 2u);
    // Counts the active cars instead of naming them, so the test does not fix which of the three
    // is left over.
    int driving = 0;
    for (VehicleLogic* car : cars)
        driving += car->IsActive ? 1 : 0;
    EXPECT_EQ(driving, 2);
    // The parked car must stay out of the spline system too: a count of 3 would mean it registered
    // without a slot.
    EXPECT_EQ(System->TotalCountOfEntities(), 2);
}

// The jitter is random within limits, so the test checks the slot of a point and not its exact
// place: point 3 may lie anywhere from 0.3 to 0.4.
TEST_F(VehicleLogicTest, APavementOf110MetresHoldsTenJitteredPedestrianPoints)
{
    Runtime.Behaviours().BeginBatch();
    GameObject& pavement = PersistentScene().CreateGameObject("Pavement");
    auto* container = pavement.AddComponent<Platform::SplineContainer>();
    Platform::BezierKnot a;
    // Again a third of the length, so the offset is proportional to the distance; the position
    // check below depends on that.
    a.TangentOut = {0, 0, 110.0f / 3};
    Platform::BezierKnot b;
    b.Position = {0, 0, 110};
    b.TangentIn = {0, 0, -110.0f / 3};
    container->AddSpline(Platform::Spline({a, b}, false));
    GameObject& go = PersistentScene().CreateGameObject("Traffic");
    auto* controller = go.AddComponent<TrafficController>();
    controller->_pedestrianSplineContainers = {container};
    Runtime.Behaviours().EndBatch({&pavement, &go});
    // Called directly, with no frame run first; the list is then read through
    // PedestrianOffsetPoints.
    controller->GetPedestrianOffsetPoints();
    const auto& points = controller->PedestrianOffsetPoints();
    ASSERT_EQ(points.size(), 10u);
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_GE(points[i].Offset, static_cast<float>(i) / 10.0f) << i;
        EXPECT_LE(points[i].Offset, static_cast<float>(i) / 10.0f + 0.1f) << i;
        // Ties the stored position to the stored offset: an offset of 0.35 has to lie near z 38.5.
        EXPECT_NEAR(points[i].Position.z, points[i].Offset * 110.0f, 0.5f) << i;
    }
}

TEST_F(VehicleLogicTest, EachDamageLookShowsOnlyItsColliderGroupAndMovesThePoliceParts)
{
    // Looks at 40, 20 and 0 health, each with its collider group; the turret mount has a place in each look.
    const std::string text = R"({"objects": [{"id": 1, "name": "PoliceCar", "components": [
        {"type": "VehicleLogic", "_body": {"ref": 2, "component": "Transform"}, "_damageStates": [
          {"healthThreshold": 40, "colliders": {"ref": 10}},
          {"healthThreshold": 20, "colliders": {"ref": 11}},
          {"healthThreshold": 0, "colliders": {"ref": 12}}]},
        {"type": "PoliceVehicleLogic", "_vehicleLogic": {"ref": 1, "component": "VehicleLogic"},
         "_policeDamageStateElements": [{"Element": {"ref": 3, "component": "Transform"}, "DamageStateTransforms": [
           {"ref": 20, "component": "Transform"}, {"ref": 21, "component": "Transform"},
           {"ref": 22, "component": "Transform"}]}]}],
      "children": [{"id": 2, "name": "Body"}, {"id": 3, "name": "Mount", "transform": {"position": [0, 1.9, 0]}},
        {"id": 10, "name": "Intact"}, {"id": 11, "name": "Dented"}, {"id": 12, "name": "Wreck"},
        {"id": 20, "name": "Place0", "transform": {"position": [0, 1.9, 0]}},
        {"id": 21, "name": "Place1", "transform": {"position": [0, 1.7, 0]}},
        {"id": 22, "name": "Place2", "transform": {"position": [0, 1.4, 0]}}]}]})";
    Runtime.Behaviours().BeginBatch();
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "car.json", PersistentScene(), nullptr,
                                              Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    GameObject& root = *roots[0];
    auto* car = root.GetComponent<VehicleLogic>();
    std::vector<int> raised;
    // Declared after raised, so the connection is destroyed first and the callback cannot write to
    // a dead vector.
    Engine::ScopedConnection heard = car->OnDamageStateChange.Subscribe([&](int look) { raised.push_back(look); });
    auto child = [&](const char* name) { return root.GetTransform().Find(name); };

    // One hit, with the look and the height of the mount expected after it. The hits add up, since
    // the same car takes all three.
    struct Step
    {
        int damage;
        int look;
        float mountHeight;
    };
    Frames(1); // the start takes the groups of the other looks away
    // 50 - 10 = 40 stays intact; 20 more reaches the dented look; 20 more the wreck's.
    for (const Step step : {Step{10, 0, 1.9f}, Step{20, 1, 1.7f}, Step{20, 2, 1.4f}})
    {
        // Each hit lands exactly on a threshold, which checks that the limit itself belongs to the
        // look: 40 is still look 0, 20 is already look 1 and 0 is look 2.
        car->ApplyDamage(step.damage);
        EXPECT_EQ(car->CurrentDamageStateID(), step.look) << step.damage;
        // In the order of the looks, so the index is also the damage state ID.
        const char* groups[] = {"Intact", "Dented", "Wreck"};
        // A car never put on a road keeps even its intact colliders off until it drives.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(child(groups[i])->GetGameObject().ActiveSelf(), step.look > 0 && i == step.look) << groups[i];
        EXPECT_NEAR(child("Mount")->GetPosition().y, step.mountHeight, 1e-4f);
    }
    // The first hit leaves the car in look 0 and so raises nothing; the event is for changes of
    // look, not for hits.
    EXPECT_EQ(raised, (std::vector<int>{1, 2}));
}

// The damage of 5 keeps the car above its single threshold of 40, so the shake is seen without a
// change of look. The 80 frames outlast the shake, and the widest swing is gathered on the way.
TEST_F(VehicleLogicTest, AHitShakesTheBodyAboutItsForwardAndItSettlesBack)
{
    const std::string text = R"({"objects": [{"id": 1, "name": "Car", "components": [
        {"type": "VehicleLogic", "_body": {"ref": 2, "component": "Transform"},
         "_damageStates": [{"healthThreshold": 40}]}], "children": [{"id": 2, "name": "Body"}]}]})";
    Runtime.Behaviours().BeginBatch();
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "car.json", PersistentScene(), nullptr,
                                              Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    auto* car = roots[0]->GetComponent<VehicleLogic>();
    Transform& body = *roots[0]->GetTransform().Find("Body");
    car->ApplyDamage(5);
    float widest = 0.0f;
    for (int frame = 0; frame < 80; ++frame)
    {
        Frames(1);
        const Vector3 e = body.GetLocalEulerAngles();
        // Euler angles may be reported from 0 to 360, so a swing to the other side is turned back
        // into a negative angle: 354 becomes -6.
        const float z = e.z > 180.0f ? e.z - 360.0f : e.z;
        widest = std::max(widest, std::abs(z));
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        // A full turn counts as no turn, hence the remainder.
        EXPECT_NEAR(std::fmod(e.y, 360.0f), 0.0f, 1e-3f);
    }
    // The lower limit proves that the body shook at all; without it a still body would pass the
    // rest of the test. The upper limit holds the swing to 6 degrees.
    EXPECT_GT(widest, 3.0f);
    EXPECT_LE(widest, 6.0f + 1e-3f);
    const Vector3 rest = body.GetLocalEulerAngles();
    EXPECT_NEAR(rest.z > 180.0f ? rest.z - 360.0f : rest.z, 0.0f, 1e-3f) << "one second on, the shake is over";
}
} // namespace
