/*
 * Checks how path requests travel: a request is queued, waits for the next update, is searched
 * after the pending work items have changed the graph, and is handed to its callback. Results are
 * written into path objects the caller owns, with a state and an error flag to read afterwards.
 * The seeker tests go through a component that holds its own paths and drops an outstanding
 * request for a newer one. A frame stands for an update, so checks made before it see the request
 * still pending.
 */
#include "GridMaps.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathFindingService.h"
#include "platform/pathfinding/Seeker.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::Vector3;
using PathTest::Cell;
using PathTest::MakeGrid;

namespace
{

class PathFindingServiceTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::GameObject& ServiceObject = PersistentScene().CreateGameObject("PathFinding");
    // Initialised from ServiceObject, so it has to stay declared after it.
    Platform::PathFindingService& Service = *ServiceObject.AddComponent<Platform::PathFindingService>();

    // A corridor along z = 1 between two rooms; node (4, 1) is its middle.
    Platform::GridGraph& Corridor()
    {
        // The service takes ownership of the grid; the reference returned below is to the graph it
        // holds.
        int index = Service.AddGraph(std::make_unique<Platform::GridGraph>(MakeGrid({
            "..#####..",
            ".........",
            "..#####..",
        })));
        return *Service.GetGraph(index);
    }
};

TEST_F(PathFindingServiceTest, AQueuedPathArrivesOnceAtTheNextUpdate)
{
    Corridor();
    Platform::Path path;
    int calls = 0;
    // Adding 100 for a foreign path object makes a wrong argument show in the count, not just a
    // missing or repeated call.
    Service.QueuePath(path, Cell(0, 1), Cell(8, 1), [&](Platform::Path& p) { calls += &p == &path ? 1 : 100; });
    EXPECT_EQ(path.state, Platform::PathState::Pending);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(path.state, Platform::PathState::Complete);
    EXPECT_FALSE(path.error);
    EXPECT_EQ(path.graphIndex, 0);
    // One node for each x from 0 to 8; with no modifier attached, vectorPath has a point per node
    // too.
    EXPECT_EQ(path.nodes.size(), 9u);
    ASSERT_EQ(path.vectorPath.size(), 9u);
    EXPECT_EQ(path.vectorPath.front(), Cell(0, 1));
    EXPECT_EQ(path.vectorPath.back(), Cell(8, 1));
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(PathFindingServiceTest, EndsOffTheGraphSnapToTheirNearestNodes)
{
    Corridor();
    Platform::Path path;
    // FindPath gives its result at once, without a frame.
    Service.FindPath({-20.0f, 5.0f, 1.5f}, {4.5f, 0.0f, 2.4f}, path);
    ASSERT_FALSE(path.error);
    // Nodes are numbered row by row: 1 * 9 + 0 is 9 and 1 * 9 + 4 is 13.
    EXPECT_EQ(path.nodes.front(), 9); // (0, 1)
    EXPECT_EQ(path.nodes.back(), 13); // (4, 1), the nearest walkable node to a point in the wall
}

TEST_F(PathFindingServiceTest, AFailedSearchIsDeliveredMarkedAsAnError)
{
    Service.AddGraph(std::make_unique<Platform::GridGraph>(MakeGrid({"..#..", "..#.."})));
    Platform::Path path;
    bool delivered = false;
    Service.QueuePath(path, Cell(0, 0), Cell(4, 1), [&](Platform::Path&) { delivered = true; });
    Frame();
    EXPECT_TRUE(delivered);
    // Complete means finished, not found; error tells the two apart.
    EXPECT_EQ(path.state, Platform::PathState::Complete);
    EXPECT_TRUE(path.error);
    EXPECT_FALSE(path.errorLog.empty());
    EXPECT_TRUE(path.vectorPath.empty());
}

TEST_F(PathFindingServiceTest, WithoutGraphsEverySearchFails)
{
    Platform::Path path;
    Service.FindPath(Cell(0, 0), Cell(1, 1), path);
    EXPECT_TRUE(path.error);
    EXPECT_FALSE(Service.GetNearest(Cell(0, 0)));
}

TEST_F(PathFindingServiceTest, WorkItemsChangeTheGraphBeforeTheSearchesOfTheSameUpdate)
{
    Platform::GridGraph& graph = Corridor();
    Platform::Path before, after;
    // Shows that the way is open beforehand, so the later failure comes from the cut.
    Service.FindPath(Cell(0, 1), Cell(8, 1), before);
    ASSERT_FALSE(before.error);

    int runs = 0;
    // Queued before the work item is added, yet the item has to run first.
    Service.QueuePath(after, Cell(0, 1), Cell(8, 1), nullptr);
    Service.AddWorkItem(
        [&](Platform::WorkItemContext& context, bool)
        {
            ++runs;
            context.service.GetGraph(0)->SetWalkable(graph.NodeIndex(4, 1), false);
            // True means done, so the item isn't run again. It leaves the relinking to the
            // service, which HasDirty confirms below.
            return true;
        });
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(after.error) << "the search ran on the graph from before the cut";
    EXPECT_FALSE(graph.HasDirty());
    Frame();
    EXPECT_EQ(runs, 1);
}

TEST_F(PathFindingServiceTest, AnUnfinishedWorkItemRunsAgainUntilDoneOrFlushed)
{
    Corridor();
    std::vector<bool> forced;
    Service.AddWorkItem(
        [&](Platform::WorkItemContext&, bool force)
        {
            forced.push_back(force);
            return false;
        });
    Frames(2);
    Service.FlushWorkItems();
    Frame();
    // Two frames give false, the flush gives true. The item is dropped after the forced run
    // although it still returned false, so the last frame adds no entry.
    EXPECT_EQ(forced, (std::vector<bool>{false, false, true}));
}

TEST_F(PathFindingServiceTest, ACancelledPathIsNeverSearchedOrDelivered)
{
    Corridor();
    Platform::Path path;
    bool delivered = false;
    Service.QueuePath(path, Cell(0, 1), Cell(8, 1), [&](Platform::Path&) { delivered = true; });
    Service.Cancel(path);
    EXPECT_EQ(path.state, Platform::PathState::Idle);
    Frame();
    EXPECT_FALSE(delivered);
    // Empty nodes show that the search itself was skipped, not just the callback.
    EXPECT_TRUE(path.nodes.empty());
}

TEST_F(PathFindingServiceTest, APathQueuedByACallbackWaitsForTheNextUpdate)
{
    Corridor();
    Platform::Path first, second;
    int secondCalls = 0;
    // The second path is declared outside the callback because it has to live until its own
    // delivery, a frame later.
    Service.QueuePath(first, Cell(0, 1), Cell(8, 1),
                      [&](Platform::Path&)
                      { Service.QueuePath(second, Cell(8, 1), Cell(0, 0), [&](Platform::Path&) { ++secondCalls; }); });
    Frame();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(second.state, Platform::PathState::Pending);
    Frame();
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(PathFindingServiceTest, ManySearchesInOneUpdateMatchTheSameSearchesOneByOne)
{
    Service.AddGraph(std::make_unique<Platform::GridGraph>(MakeGrid({
        "............",
        ".####.####..",
        ".#......#...",
        ".#.####.#.#.",
        "...#..#...#.",
        ".###..###.#.",
        "............",
    })));
    const int count = 40;
    // Sized up front, since QueuePath is given references to the elements and growth would move
    // them.
    std::vector<Platform::Path> queued(count), direct(count);
    int delivered = 0;
    for (int i = 0; i < count; ++i)
    {
        // 7 and 12 share no factor, so the goals reach all twelve columns; the pairs repeat after
        // 12, which puts equal searches in one batch.
        Vector3 from = Cell(i % 12, 0), to = Cell((i * 7) % 12, 6);
        Service.FindPath(from, to, direct[static_cast<size_t>(i)]);
        Service.QueuePath(queued[static_cast<size_t>(i)], from, to, [&](Platform::Path&) { ++delivered; });
    }
    Frame();
    EXPECT_EQ(delivered, count);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(queued[static_cast<size_t>(i)].error, direct[static_cast<size_t>(i)].error) << i;
        EXPECT_EQ(queued[static_cast<size_t>(i)].nodes, direct[static_cast<size_t>(i)].nodes) << i;
    }
}

class SeekerTest : public PathFindingServiceTest
{
protected:
    Platform::Seeker& Agent = *PersistentScene().CreateGameObject("Agent").AddComponent<Platform::Seeker>();
};

TEST_F(SeekerTest, ANewRequestDropsTheOutstandingOne)
{
    Corridor();
    std::vector<int> delivered;
    Agent.StartPath(Cell(0, 1), Cell(8, 1), [&](Platform::Path&) { delivered.push_back(1); });
    Agent.StartPath(Cell(0, 1), Cell(4, 1), [&](Platform::Path&) { delivered.push_back(2); });
    EXPECT_FALSE(Agent.IsDone());
    Frame();
    // The first callback is dropped silently: it isn't called with an error either.
    EXPECT_EQ(delivered, std::vector<int>{2});
    EXPECT_TRUE(Agent.IsDone());
    ASSERT_NE(Agent.GetCurrentPath(), nullptr);
    EXPECT_EQ(Agent.GetCurrentPath()->nodes.back(), 13);
}

TEST_F(SeekerTest, TheDeliveredPathStaysIntactWhileTheNextRequestRuns)
{
    Corridor();
    Agent.StartPath(Cell(0, 1), Cell(8, 1), nullptr);
    Frame();
    const Platform::Path* held = Agent.GetCurrentPath();
    ASSERT_NE(held, nullptr);
    // A copy, so a later change to the held path can be noticed.
    std::vector<Vector3> points = held->vectorPath;

    const Platform::Path* next = nullptr;
    Agent.StartPath(Cell(8, 1), Cell(0, 0), [&](Platform::Path& p) { next = &p; });
    EXPECT_EQ(Agent.GetCurrentPath(), held);
    EXPECT_EQ(held->vectorPath, points);
    Frame();
    ASSERT_NE(next, nullptr);
    // Different addresses mean that the new result wasn't written over the path still held.
    EXPECT_NE(next, held);
    EXPECT_EQ(Agent.GetCurrentPath(), next);
    EXPECT_EQ(next->nodes.back(), 0);
}

TEST_F(SeekerTest, ADisabledSeekerGetsNothing)
{
    Corridor();
    bool delivered = false;
    Agent.StartPath(Cell(0, 1), Cell(8, 1), [&](Platform::Path&) { delivered = true; });
    // Disabled after the request but before the frame that would deliver it.
    Agent.SetEnabled(false);
    Frame();
    EXPECT_FALSE(delivered);
    EXPECT_EQ(Service.PendingCount(), 0);
}

TEST_F(SeekerTest, AFunnelModifierOnTheSeekersObjectStraightensItsPaths)
{
    Service.AddGraph(std::make_unique<Platform::GridGraph>(MakeGrid({
        "....#",
        "###.#",
        "###..",
    })));
    Agent.GetGameObject().AddComponent<Platform::FunnelModifier>();
    std::vector<Vector3> corners;
    int nodes = 0;
    Agent.StartPath({0.2f, 0.0f, 0.7f}, {4.8f, 0.0f, 2.3f},
                    [&](Platform::Path& p)
                    {
                        // Copied inside the callback, so the checks don't depend on what happens
                        // to the path later.
                        corners = p.vectorPath;
                        nodes = static_cast<int>(p.nodes.size());
                    });
    Frame();
    std::vector<Vector3> expected = {{0.2f, 0.0f, 0.7f}, Cell(3, 0), Cell(3, 2), {4.8f, 0.0f, 2.3f}};
    EXPECT_EQ(corners, expected);
    // The modifier thins the points, not the nodes: the seven cells of the corridor are all kept.
    EXPECT_EQ(nodes, 7);
}

} // namespace
