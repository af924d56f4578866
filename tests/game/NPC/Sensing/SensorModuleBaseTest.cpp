/*
 * Drives a guard's sensor through chosen player positions and checks what it sees, detects and
 * reports. SetUp loads the scene and subscribes to the sensor's events, a case moves the player
 * with PlaceAt, and the answers are then compared with the expected state. The journal keeps event
 * names in the order they arrive, so it checks order as well as occurrence, while a separate
 * counter tells how often the in-area test runs. The subscriptions are made while the player
 * stands 40 m away, so a journal starts with the first real enter.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "NPC/Sensing/SensorModuleBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{

// A guard at the origin whose eyes look along +z from 1.6 m, its sensor area a sphere of radius 15, the
// player a small ball on the "Player" layer, and a wall whose layer each case chooses.
class SensorModuleBaseTest : public TestSupport::ActorSceneFixture
{
protected:
    static constexpr int PlayerLayer = 7;
    // The sensor's mask of 129 is 128 + 1, which covers layers 7 and 0. Bit 12 is not in it, so a
    // wall on this layer must not block sight.
    static constexpr int OutsideMaskLayer = 12;

    SensorModuleBase* Sensor = nullptr;
    Engine::Transform* Player = nullptr;
    Engine::GameObject* Wall = nullptr;
    std::vector<std::string> Journal;
    // Cases zero or copy this before a stretch of frames, so that they measure that stretch alone.
    int Tests = 0;

    void SetUp() override
    {
        const std::string objects = R"(
          {"id": 20, "name": "Player", "layer": 7, "transform": {"position": [0, 1.6, 40]},
           "components": [{"type": "SphereCollider", "radius": 0.2}, {"type": "DistanceCheckAgent", "agentType": "Player"}]},
          {"id": 21, "name": "Wall", "transform": {"position": [0, 1.6, -1]},
           "components": [{"type": "BoxCollider", "size": [6, 3, 0.2]}]},
          {"id": 30, "name": "Guard", "components": [
             {"type": "GameObjectContext", "installers": [{"ref": 30, "component": "Actor"}]},
             {"type": "Actor"},
             {"type": "SensorModuleBase", "_playerAgentType": "Player",
              "_checkArea": {"ref": 32, "component": "DistanceCheckArea"}, "_fovLayerMask": 129,
              "_headTransform": {"ref": 31, "component": "Transform"}}],
           "children": [
             {"id": 31, "name": "Head", "transform": {"position": [0, 1.6, 0]}},
             {"id": 32, "name": "SensorArea", "transform": {"scale": [30, 30, 30]},
              "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere"}]},
             {"id": 33, "name": "StateMachine",
              "components": [{"type": "StateMachineModule", "_firstState": {"ref": 34, "component": "ProbeState"}}],
              "children": [{"id": 34, "name": "Idle", "components": [{"type": "ProbeState"}]}]}]})";
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error, true,
                              {R"({"type": "PlayerRigStandIn", "_rig": {"ref": 20, "component": "Transform"}})"}))
            << error;
        Frame();
        Sensor = Find<SensorModuleBase>("Guard");
        Player = Find<Engine::Transform>("Player");
        Wall = ActiveScene().Find("Wall");
        ASSERT_NE(Sensor, nullptr);
        Sensor->OnPlayerEnterArea().Subscribe([this] { Journal.push_back("enter"); });
        Sensor->OnPlayerExitArea().Subscribe([this] { Journal.push_back("exit"); });
        Sensor->OnPlayerDetected().Subscribe([this] { Journal.push_back("detected"); });
        Sensor->OnPlayerLost().Subscribe([this] { Journal.push_back("lost"); });
        Sensor->OnPlayerInArea().Subscribe([this](float) { ++Tests; });
        // The wall starts inactive, which leaves a clear line of sight in the cases that never
        // mention it.
        Wall->SetActive(false);
    }

    // The journal goes before the scene does: its leave must not reach it.
    void TearDown() override
    {
        // Still null when SetUp stopped at a failed load, and TearDown runs even then.
        if (Sensor != nullptr)
            Sensor->SetEnabled(false);
    }

    // Moves the player and gives the distance checks the frame they need to report it.
    void PlaceAt(const Engine::Vector3& position)
    {
        Player->SetPosition(position);
        Frames(3);
    }
    // A point `distance` from the head, `degrees` off its forward axis, turned about the vertical.
    static Engine::Vector3 FromHead(float distance, float degrees)
    {
        // Zero degrees is straight ahead along +z. 5 m at 45 degrees gives about (3.54, 1.6,
        // 3.54); keeping the head's height makes the angle purely horizontal.
        float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        return {distance * std::sin(radians), 1.6f, distance * std::cos(radians)};
    }
};

} // namespace

TEST_F(SensorModuleBaseTest, SightNeedsTheConeTheRayLengthAndAClearLineOnTheMask)
{
    struct Case
    {
        const char* Name;
        float Distance;
        float Degrees;
        int WallLayer; // -1: no wall; the wall stands 1 m in front of the head
        bool Seen;
    };
    // The cone's edge at 45 degrees still counts as seen. 12 m is inside the 15 m area, so that
    // case fails on the ray's length and not because the player never entered.
    const Case cases[] = {
        {"straight ahead", 5.0f, 0.0f, -1, true},
        {"on the cone's edge", 5.0f, 45.0f, -1, true},
        {"just outside the cone", 5.0f, 45.1f, -1, false},
        {"beyond the ray", 12.0f, 0.0f, -1, false},
        {"behind a wall on the mask", 5.0f, 0.0f, 0, false},
        {"behind a wall off the mask", 5.0f, 0.0f, OutsideMaskLayer, true},
    };
    for (const Case& c : cases)
    {
        Wall->SetActive(c.WallLayer >= 0);
        if (c.WallLayer >= 0)
        {
            Wall->SetLayer(c.WallLayer);
            Wall->GetTransform().SetPosition({0.0f, 1.6f, 1.0f});
        }
        // Three frames are much shorter than the half second between tests, so the sight answer
        // must follow the new position without waiting for the routine.
        PlaceAt(FromHead(c.Distance, c.Degrees));
        EXPECT_EQ(Sensor->IsPlayerInFOV(), c.Seen) << c.Name;
    }
}

TEST_F(SensorModuleBaseTest, CloseEnoughIsDetectedEvenBehindTheHeadAndAWall)
{
    // The wall stands between the head and a player behind it.
    Wall->SetActive(true);
    PlaceAt({0.0f, 1.6f, -1.9f});
    EXPECT_TRUE(Sensor->IsPlayerInArea());
    EXPECT_TRUE(Sensor->IsPlayerDetected()) << "1.9 m is within the proximity threshold";
    PlaceAt({0.0f, 1.6f, -2.1f});
    // A frame lasts about 1/60 s, so 35 of them take some 0.58 s, long enough for at least one
    // half-second test to notice the new distance.
    Frames(35);
    EXPECT_FALSE(Sensor->IsPlayerDetected()) << "2.1 m behind the wall is out of sight and reach";
    // There is no exit in the list: 2.1 m is still inside the area, so only the detection ends.
    EXPECT_EQ(Journal, (std::vector<std::string>{"enter", "detected", "lost"}));
}

TEST_F(SensorModuleBaseTest, LeavingWhileDetectedReportsTheExitThenTheLoss)
{
    PlaceAt(FromHead(5.0f, 0.0f));
    ASSERT_TRUE(Sensor->IsPlayerDetected());
    PlaceAt({0.0f, 1.6f, 40.0f});
    EXPECT_FALSE(Sensor->IsPlayerInArea());
    EXPECT_FALSE(Sensor->IsPlayerDetected());
    EXPECT_EQ(Journal, (std::vector<std::string>{"enter", "detected", "exit", "lost"}));
    int tests = Tests;
    // About one second, in which a routine still running would add two tests.
    Frames(60);
    EXPECT_EQ(Tests, tests) << "no tests run outside the area";
}

TEST_F(SensorModuleBaseTest, DisablingInsideTheAreaReportsTheLeaveAndHearsNothingMore)
{
    PlaceAt(FromHead(5.0f, 0.0f));
    ASSERT_TRUE(Sensor->IsPlayerDetected());
    Sensor->SetEnabled(false);
    // No frame passes after the disabling, so the call itself has to report the leave, in the same
    // order as a real departure.
    EXPECT_EQ(Journal, (std::vector<std::string>{"enter", "detected", "exit", "lost"}));
    PlaceAt({0.0f, 1.6f, 40.0f});
    PlaceAt(FromHead(5.0f, 0.0f));
    EXPECT_EQ(Journal.size(), 4u) << "the area registrations were removed";
    EXPECT_FALSE(Sensor->IsPlayerInArea());
}

TEST_F(SensorModuleBaseTest, TestsRunAtTheIntervalAndASecondEnterKeepsOneRoutine)
{
    PlaceAt(FromHead(5.0f, 0.0f));
    // Discards the test made on entering. The 120 frames last about two seconds and hold four
    // intervals, with one test of slack for where they begin.
    Tests = 0;
    Frames(120);
    EXPECT_NEAR(Tests, 4, 1) << "one test per half second";
    // An enter while the routine runs restarts it rather than adding a second one.
    Sensor->OnAgentInArea(nullptr, nullptr);
    // Two routines side by side would give about eight tests here.
    Tests = 0;
    Frames(120);
    EXPECT_NEAR(Tests, 4, 1);
    // Restarting the routine must not announce a player who is already detected again.
    EXPECT_EQ(std::count(Journal.begin(), Journal.end(), "detected"), 1);
}
