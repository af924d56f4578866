/*
 * Turns chains of grid nodes into short lists of points and checks that just the needed corners
 * remain. A helper searches a path and runs the modifier over it, Preprocess and then Apply, once
 * the end points, nodes and graph are filled in; one test fills the nodes by hand instead. The
 * results are compared with exact points or judged by the graph's own line test.
 */
#include "GridMaps.h"

#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathSearch.h"

#include <gtest/gtest.h>

using Engine::Vector3;
using PathTest::Cell;
using PathTest::MakeGrid;

namespace
{

// A searched and straightened path between two points of the graph.
Platform::Path Straighten(const Platform::GridGraph& graph, const Vector3& start, const Vector3& end)
{
    Platform::Path path;
    path.startPoint = start;
    path.endPoint = end;
    Platform::PathSearch search;
    EXPECT_TRUE(search.FindPath(graph, graph.NodeAt(start), graph.NodeAt(end), path.nodes));
    // The path keeps a plain pointer to the caller's graph, so the graph has to outlive the
    // returned path.
    path.graph = &graph;
    Platform::FunnelModifier funnel;
    funnel.Preprocess(path);
    funnel.Apply(path);
    return path;
}

TEST(FunnelModifierTest, KeepsExactlyTheCornersOfABentCorridor)
{
    Platform::GridGraph graph = MakeGrid({
        "....#",
        "###.#",
        "###..",
    });
    Platform::Path path = Straighten(graph, {0.2f, 0.0f, 0.7f}, {4.8f, 0.0f, 2.3f});
    // The search gives seven nodes, (0, 0) to (3, 0), then to (3, 2) and on to (4, 2); just the
    // two bends survive between the given ends.
    std::vector<Vector3> expected = {{0.2f, 0.0f, 0.7f}, Cell(3, 0), Cell(3, 2), {4.8f, 0.0f, 2.3f}};
    EXPECT_EQ(path.vectorPath, expected);
}

TEST(FunnelModifierTest, AnOpenFieldLeavesTheStraightLine)
{
    Platform::GridGraph graph = MakeGrid({"......", "......", "......", "......"});
    Platform::Path path = Straighten(graph, {0.3f, 0.0f, 0.3f}, {5.6f, 0.0f, 3.9f});
    std::vector<Vector3> expected = {{0.3f, 0.0f, 0.3f}, {5.6f, 0.0f, 3.9f}};
    EXPECT_EQ(path.vectorPath, expected);
}

TEST(FunnelModifierTest, EveryCornerIsNeededAndEveryLegIsWalkable)
{
    Platform::GridGraph graph = MakeGrid({
        "..........",
        ".####.###.",
        ".#......#.",
        ".#.####.#.",
        "...#..#...",
        ".###..###.",
        "..........",
    });
    Platform::Path path = Straighten(graph, Cell(0, 0), Cell(4, 4));
    const std::vector<Vector3>& points = path.vectorPath;
    ASSERT_GE(points.size(), 3u);
    EXPECT_LT(points.size(), path.nodes.size());
    EXPECT_EQ(points.front(), Cell(0, 0));
    EXPECT_EQ(points.back(), Cell(4, 4));
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_TRUE(graph.Linecast(points[i - 1], points[i])) << "leg " << i;
    // Skipping corner i would join its two neighbours directly; a blocked line there proves that
    // the corner is needed.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        EXPECT_FALSE(graph.Linecast(points[i - 1], points[i + 1])) << "corner " << i << " could go";
}

TEST(FunnelModifierTest, AnEndOutsideItsNodesCellKeepsTheNodeCentre)
{
    // The end lies in a blocked cell: the walk ends on the nearest node, not inside the wall.
    Platform::GridGraph graph = MakeGrid({"...#"});
    Platform::Path path;
    path.startPoint = {0.5f, 0.0f, 0.5f};
    path.endPoint = {3.5f, 0.0f, 0.5f};
    // Node numbers equal x in this single row. The end at x 3.5 lies outside node 2's cell, x 2 to
    // 3, so the last point is that node's centre, x 2.5.
    path.nodes = {0, 1, 2};
    path.graph = &graph;
    Platform::FunnelModifier funnel;
    funnel.Preprocess(path);
    funnel.Apply(path);
    std::vector<Vector3> expected = {Cell(0, 0), Cell(2, 0)};
    EXPECT_EQ(path.vectorPath, expected);
}

} // namespace
