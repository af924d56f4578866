/*
 * Drives agents through simulated frames and checks where they end up and how often they report
 * arrival. The fixture puts a path finder with one grid in the scene; a test then makes agents,
 * gives them a destination directly or through a setter, steps the frames and reads back the
 * transforms. No real time passes: the distance covered is bounded by maxSpeed times the simulated
 * seconds.
 */
#include "GridMaps.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "platform/pathfinding/AIDestinationSetter.h"
#include "platform/pathfinding/AIPath.h"
#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/PathFindingService.h"
#include "platform/pathfinding/RvoController.h"
#include "platform/pathfinding/Seeker.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::Vector3;
using PathTest::Cell;
using PathTest::MakeGrid;

namespace
{

// Counts the arrivals the agent reports.
class CountingAgent : public Platform::AIPath
{
public:
    int Arrivals = 0;

protected:
    void OnTargetReached() override { ++Arrivals; }
};

// A room split by a wall with a gap at its top end, a path finder with the funnel modifier, and
// agents made on demand. Frames of 0.05 s.
class AIPathTest : public TestSupport::RuntimeFixture
{
protected:
    // The wall fills x 4 to 5 for z 0 to 4, so the way between the rooms is the open cell (4, 4).
    AIPathTest()
    {
        Engine::GameObject& systems = PersistentScene().CreateGameObject("PathFinding");
        Service = systems.AddComponent<Platform::PathFindingService>();
        Service->AddGraph(std::make_unique<Platform::GridGraph>(MakeGrid({
            "....#....",
            "....#....",
            "....#....",
            "....#....",
            ".........",
        })));
        systems.AddComponent<Platform::FunnelModifier>();
    }

    CountingAgent& Agent(const Vector3& position, bool avoid = false)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Agent");
        go.GetTransform().SetPosition(position);
        go.AddComponent<Platform::Seeker>();
        if (avoid)
            go.AddComponent<Platform::RvoController>();
        auto& agent = *go.AddComponent<CountingAgent>();
        agent.maxSpeed = 2.0f;
        return agent;
    }

    // Adding 0.5 before the cast rounds to the nearest frame count: 3 s gives 60 frames even when
    // the division lands just under 60.
    void Run(float seconds) { Frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }

    Platform::PathFindingService* Service = nullptr;
};

TEST_F(AIPathTest, AnAgentWalksAroundTheWallToItsDestinationAndReportsArrivalOnce)
{
    CountingAgent& agent = Agent(Cell(0, 0));
    agent.SetDestination(Cell(8, 0));
    float highest = 0.0f;
    // 200 frames are 10 s, or up to 20 m at 2 m/s, against a way of roughly 11 m. The frames left
    // over after the arrival would expose a second report.
    for (int i = 0; i < 200; ++i)
    {
        Frame(0.05f);
        highest = std::max(highest, agent.GetTransform().GetPosition().z);
        // Never inside the wall's cells.
        Vector3 p = agent.GetTransform().GetPosition();
        EXPECT_FALSE(p.x > 4.0f && p.x < 5.0f && p.z < 4.0f) << "at " << p.x << ", " << p.z;
    }
    EXPECT_TRUE(agent.ReachedEndOfPath());
    EXPECT_EQ(agent.Arrivals, 1);
    EXPECT_LT(Engine::Distance(agent.GetTransform().GetPosition(), Cell(8, 0)), agent.endReachedDistance + 1e-3f);
    EXPECT_GT(highest, 4.0f) << "it went through the gap";
}

TEST_F(AIPathTest, AnAgentThatMayNotMoveStaysButStillGetsItsPath)
{
    CountingAgent& agent = Agent(Cell(0, 0));
    agent.canMove = false;
    // The goal is on the agent's own side of the wall, so a path exists and the missing movement
    // comes from canMove alone.
    agent.SetDestination(Cell(3, 3));
    Run(1.0f);
    EXPECT_NE(agent.GetPath(), nullptr);
    EXPECT_EQ(agent.GetTransform().GetPosition(), Cell(0, 0));
    EXPECT_EQ(agent.Arrivals, 0);
}

TEST_F(AIPathTest, TheDestinationSetterKeepsTheAgentOnAMovingTarget)
{
    CountingAgent& agent = Agent(Cell(0, 0));
    Engine::GameObject& target = PersistentScene().CreateGameObject("Target");
    target.GetTransform().SetPosition(Cell(2, 2));
    auto* setter = agent.GetGameObject().AddComponent<Platform::AIDestinationSetter>();
    setter->target = &target.GetTransform();
    Run(3.0f);
    EXPECT_EQ(agent.Arrivals, 1);
    // Moving the target is all the test does here; a second arrival means the setter passed on the
    // new place and the agent reported again for it.
    target.GetTransform().SetPosition(Cell(0, 4));
    Run(4.0f);
    EXPECT_EQ(agent.Arrivals, 2);
    EXPECT_LT(Engine::Distance(agent.GetTransform().GetPosition(), Cell(0, 4)), 0.25f);
}

TEST_F(AIPathTest, AvoidingAgentsPassEachOtherWithoutOverlapping)
{
    // Both start in the right-hand room on one row, 3 m apart, and swap places, so straight lines
    // would meet head-on.
    CountingAgent& a = Agent(Cell(5, 2), true);
    CountingAgent& b = Agent(Cell(8, 2), true);
    a.SetDestination(Cell(8, 2));
    b.SetDestination(Cell(5, 2));
    float radius = a.GetComponent<Platform::RvoController>()->radius;
    float closest = 1e9f;
    for (int i = 0; i < 120; ++i)
    {
        Frame(0.05f);
        closest = std::min(closest, Engine::Distance(a.GetTransform().GetPosition(), b.GetTransform().GetPosition()));
    }
    // Both agents keep the default radius, so they touch at a centre distance of twice that; 5 cm
    // of overlap is tolerated.
    EXPECT_GT(closest, 2.0f * radius - 0.05f);
    EXPECT_EQ(a.Arrivals, 1);
    EXPECT_EQ(b.Arrivals, 1);
}

} // namespace
