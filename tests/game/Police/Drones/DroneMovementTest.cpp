/*
 * Checks a drone's flight logic with hand-fed time steps and exact numbers, without loading the
 * town. Two tests call static geometry functions directly: the push away from another drone and
 * the hover point before the bird. The rest build a small scene from JSON in which the movement
 * module moves a PID target, the sensor lists nearby agents whose push bends that motion, and a
 * counter records arrival events. A target is set first, a path may then be handed in, and the
 * update calls advance the flight. Most expected positions follow from 2 m/s and a reach of 1 m.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "Police/Balance/MayhemBalanceValueFloat.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneSensorModule.h"

#include "platform/pathfinding/Path.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The offset runs from the other drone to this one, so the push points along it. Its length is the
// radius minus the distance: at 1.5 m with radius 2 it is 0.5, at 0.5 m it is 1.5, and from 2 m
// outwards it is zero rather than negative. A zero offset has no direction to normalise, so that
// case needs its own answer, the full radius upwards.
TEST(DroneAvoidanceTest, PushesHarderTheCloserTheOtherDrone)
{
    const float radius = 2.0f;
    struct Case
    {
        Vector3 offset;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},   // beyond the radius
        {{2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},   // at the radius: just touching
        {{1.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}},   // away from the other drone
        {{0.0f, 0.0f, -0.5f}, {0.0f, 0.0f, -1.5f}}, // closer, harder
        {{0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}},   // on the same spot: upwards, hardest
    };
    for (const Case& c : cases)
    {
        const Vector3 push = DroneMovement::AvoidancePush(c.offset, radius);
        EXPECT_NEAR(Distance(push, c.expected), 0.0f, 1e-5f) << c.offset.x << " " << c.offset.z;
    }
}

// The hover point depends on the drone's direction from the bird, not on its distance: all of them
// end 4 m away. An angle from forward within 30 degrees is kept and a larger one is cut to 30.
TEST(DroneHoverPointTest, LiesAtTheStandOffInsideTheBirdsForwardCone)
{
    const Vector3 bird(0.0f, 0.0f, 0.0f);
    const Vector3 forward = Vectors::Forward;
    struct Case
    {
        const char* name;
        Vector3 drone;
        float expectedAngle;
    };
    // A drone at (3, 0, 10) stands atan(3/10), about 16.7 degrees, off forward and keeps that
    // angle. One at (10, 0, 0) stands at 90 degrees and is cut to 30. Exactly behind, no sideways
    // part is left to choose an edge by, so the result is 0 degrees, not 30.
    const Case cases[] = {
        {"ahead stays ahead", {0.0f, 0.0f, 10.0f}, 0.0f},
        {"inside the cone keeps its side", {3.0f, 0.0f, 10.0f}, 16.7f},
        {"behind the bird is turned to the cone's edge", {1.0f, 0.0f, -10.0f}, 30.0f},
        {"straight behind has no side to turn to and goes ahead", {0.0f, 0.0f, -10.0f}, 0.0f},
        {"beside it as well", {10.0f, 0.0f, 0.0f}, 30.0f},
    };
    for (const Case& c : cases)
    {
        const Vector3 hover = DroneAttackState::HoverPoint(bird, forward, c.drone, 4.0f, {0.0f, 30.0f});
        EXPECT_NEAR(Distance(hover, bird), 4.0f, 1e-3f) << c.name;
        // Rounding can carry the dot product of two unit vectors just past 1, where acos gives
        // NaN; the clamp keeps it in range.
        const float angle = std::acos(std::clamp(Dot(Normalize(hover - bird), forward), -1.0f, 1.0f)) * Mathf::Rad2Deg;
        EXPECT_NEAR(angle, c.expectedAngle, 0.5f) << c.name;
    }
}

// A drone's movement module with its PID target and destination, and three drone agents for its sensor.
class DroneMovementTest : public TestSupport::RuntimeFixture
{
protected:
    DroneMovement* Movement = nullptr;
    DroneSensorModule* Sensor = nullptr;
    Transform* PidTarget = nullptr;
    // Order matters to the tests: 0 is the drone's own agent, 1 stands a metre ahead at z = 1, and
    // 2 stands five metres to the right.
    std::vector<DistanceCheckAgent*> Agents;
    DistanceCheckArea* Area = nullptr;
    int Reached = 0;

    void SetUp() override
    {
        // The expectations below rest on the speed of 2 and the reach of 1 set here. The PID
        // target and the destination have no transform of their own in the text, so the flights
        // start at the origin.
        const std::string text = R"({"objects": [
            {"id": 1, "name": "Drone", "components": [
              {"type": "DroneMovement", "_pidTarget": {"ref": 2, "component": "Transform"},
               "_destination": {"ref": 3, "component": "Transform"}, "_movementSpeed": 2, "_minDistanceToPoint": 1},
              {"type": "DroneSensorModule", "_selfAgent": {"ref": 4, "component": "DistanceCheckAgent"}}],
             "children": [{"id": 2, "name": "PidTarget"}, {"id": 3, "name": "Destination"},
               {"id": 4, "name": "Self", "components": [{"type": "DistanceCheckAgent"}]},
               {"id": 5, "name": "Area", "components": [{"type": "DistanceCheckArea"}]}]},
            {"id": 6, "name": "Other", "transform": {"position": [0, 0, 1]},
             "components": [{"type": "DistanceCheckAgent"}]},
            {"id": 7, "name": "Another", "transform": {"position": [5, 0, 0]},
             "components": [{"type": "DistanceCheckAgent"}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "drone.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Movement = roots[0]->GetComponent<DroneMovement>();
        Sensor = roots[0]->GetComponent<DroneSensorModule>();
        PidTarget = Movement->PidTarget();
        Area = roots[0]->GetComponentInChildren<DistanceCheckArea>();
        Agents = {roots[0]->GetTransform().Find("Self")->GetGameObject().GetComponent<DistanceCheckAgent>(),
                  roots[1]->GetComponent<DistanceCheckAgent>(), roots[2]->GetComponent<DistanceCheckAgent>()};
        Movement->Construct(Sensor);
        Movement->InitializeModule();
        // Subscribed after initialisation, so the count covers only the steps a test makes itself.
        Movement->OnDestinationReached.Subscribe([this] { ++Reached; });
    }
};

TEST_F(DroneMovementTest, FliesStraightAtItsSpeedAndReportsArrivalOnEveryStepThere)
{
    Movement->SetTarget(Vector3(10.0f, 0.0f, 0.0f));
    Movement->UpdateMovement(0.5f);
    EXPECT_NEAR(Distance(PidTarget->GetPosition(), Vector3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f) << "2 m/s for 0.5 s";
    Movement->UpdateRotation();
    EXPECT_NEAR(Dot(PidTarget->Forward(), Vectors::Right), 1.0f, 1e-4f) << "it faces where it flies";
    // The drone is at x = 1, so eight of these steps bring it to x = 9, exactly 1 m short, which
    // already counts as there. The remaining two do not move it and report arrival, hence a count
    // of 2.
    for (int i = 0; i < 10; ++i)
        Movement->UpdateMovement(0.5f);
    EXPECT_NEAR(PidTarget->GetPosition().x, 9.0f, 1e-4f) << "it stops at the reach radius";
    EXPECT_EQ(Reached, 2);

    // Without a target the drone holds its place, and a step still reports arrival: two more steps
    // raise the count from 2 to 4.
    Movement->ClearTarget();
    const Vector3 held = PidTarget->GetPosition();
    Movement->UpdateMovement(0.5f);
    Movement->UpdateMovement(0.5f);
    EXPECT_EQ(PidTarget->GetPosition(), held);
    EXPECT_EQ(Reached, 4);
}

TEST_F(DroneMovementTest, TheSpeedBalanceMovesTheDefaultButNotASpeedHeldApart)
{
    Movement->OverrideSpeed({100, 5.0f});
    EXPECT_EQ(Movement->Speed(), 5.0f);
    EXPECT_EQ(Movement->DefaultSpeed(), 5.0f);

    // The current speed now differs from the default of 5, so the next override may change only
    // the default; ResetSpeed then takes up that new default of 7.
    Movement->SetSpeed(0.0f); // frozen in place
    Movement->OverrideSpeed({200, 7.0f});
    EXPECT_EQ(Movement->Speed(), 0.0f) << "a combo does not thaw a frozen drone";
    Movement->ResetSpeed();
    EXPECT_EQ(Movement->Speed(), 7.0f) << "thawed, it flies at the new speed";
}

TEST_F(DroneMovementTest, NearbyDronesAreListedOnceWithoutItselfOrTheDead)
{
    // Agent 1 enters twice and agent 0 is the drone itself, so four calls leave two entries. A
    // single leave must then be enough to remove agent 1.
    for (DistanceCheckAgent* agent : {Agents[0], Agents[1], Agents[1], Agents[2]})
        Sensor->OnDroneInArea(*agent, *Area);
    ASSERT_EQ(Sensor->NearbyDrones().size(), 2u) << "no self, no second entry for a repeated enter";
    Sensor->OnDroneLeaveArea(*Agents[1], *Area);
    ASSERT_EQ(Sensor->NearbyDrones().size(), 1u) << "one leave takes it off";

    Sensor->OnDroneInArea(*Agents[1], *Area);
    Object::Destroy(&Agents[2]->GetGameObject());
    // The frame lets the destruction take effect. Agents[2] must not be used after it.
    Frame();
    // Agent 1 is already listed, so this repeated enter adds nothing, and the count of one shows
    // that the destroyed agent's entry has gone.
    Sensor->OnDroneInArea(*Agents[1], *Area);
    ASSERT_EQ(Sensor->NearbyDrones().size(), 1u) << "a destroyed drone is dropped";

    // The one left, a metre ahead, pushes the step back even with nowhere to go.
    Movement->SetTarget(PidTarget->GetPosition());
    // The target is the drone's own position, so it has already arrived and any motion comes from
    // the push alone. The other drone is at z = 1, so away from it means negative z.
    Movement->UpdateMovement(0.1f);
    EXPECT_LT(PidTarget->GetPosition().z, -0.1f);
}
TEST_F(DroneMovementTest, FollowsAPathsCornersAtItsDestinationsHeightAndReportsTheEndOnce)
{
    Movement->SetTarget(Vector3(4.0f, 6.0f, 4.0f));
    Platform::Path path;
    path.nodes = {0, 1, 2};
    // The grid's corners lie on the ground; the first is where the request started.
    path.vectorPath = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 4.0f}};
    // Following begins at index 1, because corner 0 is where the drone already was. The corners'
    // height of 0 is replaced by the target's 6, so the first goal is (0, 6, 4).
    Movement->OnPathCompleted(path);
    ASSERT_TRUE(Movement->HasPath());
    EXPECT_EQ(Movement->CurrentPathPointIndex(), 1);

    Movement->UpdateMovement(0.5f);
    EXPECT_NEAR(Distance(PidTarget->GetPosition(), Normalize(Vector3(0.0f, 6.0f, 4.0f))), 0.0f, 1e-4f)
        << "towards the first corner, lifted to the destination's height, not at the destination";
    // Steps of 0.2 m close in on the corner until it is within the 1 m reach. The next update only
    // moves the index on, and the one after that flies again.
    while (Distance(PidTarget->GetPosition(), Vector3(0.0f, 6.0f, 4.0f)) > 1.0f)
        Movement->UpdateMovement(0.1f);
    const Vector3 atCorner = PidTarget->GetPosition();
    Movement->UpdateMovement(0.1f);
    EXPECT_EQ(PidTarget->GetPosition(), atCorner) << "the tick that reaches a corner does not move";
    EXPECT_EQ(Movement->CurrentPathPointIndex(), 2);
    // Stops as soon as the path is gone, since a further step within reach would report arrival
    // again and spoil the count of one. The 40 steps allow 8 m for a leg of about 4 m.
    for (int i = 0; i < 40 && Movement->HasPath(); ++i)
        Movement->UpdateMovement(0.1f);
    EXPECT_FALSE(Movement->HasPath()) << "the last corner completes the path";
    EXPECT_EQ(Reached, 1) << "once, at its end";
    EXPECT_LT(Distance(PidTarget->GetPosition(), Vector3(4.0f, 6.0f, 4.0f)), 1.0f);
}

TEST_F(DroneMovementTest, APathTooShortToFollowCountsAsNone)
{
    Movement->SetTarget(Vector3(0.0f, 0.0f, 4.0f));
    struct Case
    {
        const char* name;
        std::vector<int> nodes;
        std::vector<Vector3> corners;
        bool error;
    };
    // A path needs at least two nodes and two corners and no error. The first two cases each fall
    // short in one count only, so checking just one of the lists would let the other case through.
    const Case cases[] = {
        {"one node", {0}, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}}, false},
        {"two nodes but one corner", {0, 1}, {{0.0f, 0.0f, 4.0f}}, false},
        {"no way found", {}, {}, true},
    };
    for (const Case& c : cases)
    {
        Platform::Path path;
        path.nodes = c.nodes;
        path.vectorPath = c.corners;
        path.error = c.error;
        Movement->OnPathCompleted(path);
        EXPECT_FALSE(Movement->HasPath()) << c.name;
    }
    // The refused paths leave the target in place, so half a second at 2 m/s carries the drone 1 m
    // straight towards it.
    Movement->UpdateMovement(0.5f);
    EXPECT_NEAR(PidTarget->GetPosition().z, 1.0f, 1e-4f) << "the drone flies straight instead";
}
} // namespace
