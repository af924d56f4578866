/*
 * Checks the raw search over grid nodes: whether a way is found, how long it is, and that a search
 * object can be used again. A helper measures a found chain and also verifies the links between
 * its neighbours, so a right length can't hide an illegal step. The drawn cases compare lengths,
 * not exact nodes, since several chains can be equally short.
 */
#include "GridMaps.h"

#include "platform/pathfinding/PathSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using PathTest::MakeGrid;

namespace
{

constexpr float Sqrt2 = 1.41421356f;

// The XZ length of a node chain; fails the test when two neighbours in it are not linked.
float ChainLength(const Platform::GridGraph& graph, const std::vector<int>& nodes)
{
    float length = 0.0f;
    for (size_t i = 1; i < nodes.size(); ++i)
    {
        int dx = graph.NodeX(nodes[i]) - graph.NodeX(nodes[i - 1]);
        int dz = graph.NodeZ(nodes[i]) - graph.NodeZ(nodes[i - 1]);
        // The link bit for this step is found by looking up its offsets; -1 stays when the nodes
        // aren't neighbours.
        int direction = -1;
        for (int d = 0; d < 8; ++d)
            if (Platform::GridGraph::DirectionX[d] == dx && Platform::GridGraph::DirectionZ[d] == dz)
                direction = d;
        EXPECT_GE(direction, 0) << "step " << i << " is not to a neighbour";
        // Shifting by -1 would be undefined, so the link check is skipped then.
        if (direction >= 0)
        {
            EXPECT_NE(graph.Links(nodes[i - 1]) & (1u << direction), 0u) << "step " << i << " is not linked";
        }
        // Adds 1 for a straight step and sqrt(2) for a diagonal one.
        length += std::sqrt(static_cast<float>(dx * dx + dz * dz));
    }
    return length;
}

TEST(PathSearchTest, FindsTheShortestPathOnHandDrawnGrids)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        float maxClimb;
        int startX, startZ, goalX, goalZ;
        float length; // negative: no path
    };
    // The gap case is 3 + sqrt(2) to (4, 1), 2 past the wall and 3 + sqrt(2) back. The winding
    // case is 3 steps along column 0, 2 across row 3, 3 back along column 2 and 2 along row 0, 10
    // in all.
    const Case cases[] = {
        {"open field diagonal", {".....", ".....", ".....", ".....", "....."}, 0.4f, 0, 0, 4, 4, 4 * Sqrt2},
        {"start is the goal", {"...", "..."}, 0.4f, 1, 1, 1, 1, 0.0f},
        // Around the wall's end without cutting its corners: two diagonal runs and two straight steps.
        {"through the gap at a wall's end",
         {".....", ".....", "####.", ".....", "....."},
         0.4f,
         0,
         0,
         0,
         4,
         8.0f + 2.0f * Sqrt2},
        {"a winding detour with no diagonal that clears its corners",
         {".#...", ".#.#.", ".#.#.", "...#."},
         0.4f,
         0,
         0,
         4,
         0,
         10.0f},
        {"a wall with no gap", {"...", "###", "..."}, 0.4f, 0, 0, 0, 2, -1.0f},
        {"a blocked goal", {"...", "..#"}, 0.4f, 0, 0, 2, 1, -1.0f},
        {"a step too high to climb", {"..1..", "..1..", "..1.."}, 0.4f, 0, 1, 4, 1, -1.0f},
        {"the same step within a climb", {"..1..", "..1..", "..1.."}, 1.0f, 0, 1, 4, 1, 4.0f},
    };
    // One search object for all of them: its scratch is reused across sizes and searches.
    Platform::PathSearch search;
    // Shared by the cases as well, so a failed search has to clear what the previous one left.
    std::vector<int> nodes;
    for (const Case& c : cases)
    {
        Platform::GridGraph graph = MakeGrid(c.rows, c.maxClimb);
        int start = graph.NodeIndex(c.startX, c.startZ), goal = graph.NodeIndex(c.goalX, c.goalZ);
        bool found = search.FindPath(graph, start, goal, nodes);
        if (c.length < 0.0f)
        {
            EXPECT_FALSE(found) << c.what;
            EXPECT_TRUE(nodes.empty()) << c.what;
            continue;
        }
        // Ends the test on failure, as front and back of an empty vector are undefined.
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(nodes.front(), start) << c.what;
        EXPECT_EQ(nodes.back(), goal) << c.what;
        EXPECT_NEAR(ChainLength(graph, nodes), c.length, 1e-4f) << c.what;
    }
}

TEST(PathSearchTest, RepeatedSearchesAgreeWithAFreshSearch)
{
    Platform::GridGraph graph = MakeGrid({
        "........",
        ".######.",
        ".#....#.",
        ".#.##.#.",
        ".#..#...",
        ".####.#.",
        "........",
    });
    Platform::PathSearch reused;
    std::vector<int> first, again;
    for (int goal = 0; goal < graph.NodeCount(); ++goal)
    {
        if (!graph.IsWalkable(goal))
            continue;
        Platform::PathSearch fresh;
        bool a = fresh.FindPath(graph, graph.NodeIndex(2, 2), goal, first);
        bool b = reused.FindPath(graph, graph.NodeIndex(2, 2), goal, again);
        ASSERT_EQ(a, b) << goal;
        // Whole chains are compared, so ties between equally short ways must be broken alike
        // whatever the reused object searched before.
        EXPECT_EQ(first, again) << goal;
    }
}

} // namespace
