/*
 * Checks the grid that path searches run on: how a scan of physics boxes fills it, and how it
 * answers questions about nearest nodes, clear lines, links and areas. The scan tests build boxes
 * in a scene and read the result back as rows of characters; the other tests skip physics and
 * start from hand-drawn maps or bare settings. Changes to a node reach links and areas at the next
 * update, which the last test follows step by step.
 */
#include "GridMaps.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <optional>

using Engine::Vector3;
using PathTest::Cell;
using PathTest::MakeGrid;

namespace
{

class GridGraphScanTest : public TestSupport::RuntimeFixture
{
protected:
    static constexpr int GroundLayer = 6;
    // Registered while the fixture is constructed, so the physics system is there before a test
    // adds its first collider.
    Engine::PhysicsSystem& System = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));

    void Box(const Vector3& centre, const Vector3& size, int layer)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Box");
        go.SetLayer(layer);
        go.GetTransform().SetPosition(centre);
        go.AddComponent<Engine::BoxCollider>()->SetSize(size);
    }

    // One character per node, as the grid maps draw them ('2' for a node 0.2 m up).
    static std::string Row(const Platform::GridGraph& graph, int z)
    {
        std::string row;
        for (int x = 0; x < graph.Width(); ++x)
        {
            int node = graph.NodeIndex(x, z);
            // The 0.1 m threshold tells ground at height 0 from a 0.2 m kerb; height differences
            // that stay on one side of it don't show.
            row += !graph.IsWalkable(node) ? '#' : graph.Height(node) > 0.1f ? '2' : '.';
        }
        return row;
    }
};

// A grid of several scan blocks, with obstacles across block borders: the workers' scan is the same node
// for node as the one on the calling thread.
TEST_F(GridGraphScanTest, AScanOnTheJobWorkersMatchesTheScanOnOneThread)
{
    // Without workers the second scan would have nothing to spread its blocks over and the
    // comparison would prove little.
    ASSERT_GT(Runtime.Jobs().JobWorkerCount(), 0);
    Box({30.0f, -0.5f, 30.0f}, {60.0f, 1.0f, 60.0f}, GroundLayer);
    // Steps of 4.7 m and 4.1 m shift the boxes against the 1 m cells, from (2.5, 5) to (54.2,
    // 50.1), so their edges cut cells at varying places.
    for (int i = 0; i < 12; ++i)
        Box({2.5f + 4.7f * static_cast<float>(i), 1.0f, 5.0f + 4.1f * static_cast<float>(i)}, {1.5f, 2.0f, 9.0f}, 0);
    Box({20.0f, 0.25f, 40.0f}, {8.0f, 0.5f, 8.0f}, GroundLayer);
    Platform::GridGraphSettings settings;
    settings.width = 60;
    settings.depth = 60;
    // The masks hold one bit per layer: layer 6 gives 64.
    settings.walkableMask = 1 << GroundLayer;
    settings.obstacleMask = 1 << 0;
    Engine::PhysicsWorld& world = System.WorldFor(PersistentScene());
    world.SyncTransforms();
    Platform::GridGraph serial(settings);
    Platform::GridGraph parallel(settings);
    int serialWalkable = serial.Scan(world);
    int parallelWalkable = parallel.Scan(world, &Runtime.Jobs());
    EXPECT_EQ(parallelWalkable, serialWalkable);
    // 60 by 60 nodes make 3600; fewer shows that some were blocked, so the two scans don't agree
    // merely by being wide open.
    EXPECT_LT(serialWalkable, 3600);
    for (int z = 0; z < settings.depth; ++z)
        EXPECT_EQ(Row(parallel, z), Row(serial, z)) << "row " << z;
}

TEST_F(GridGraphScanTest, ScanStandsNodesOnGroundAndBlocksObstaclesHolesAndSteps)
{
    Box({2.5f, -0.5f, 2.0f}, {5.0f, 1.0f, 4.0f}, GroundLayer); // ground for x 0..5; x 5 is a hole
    Box({4.5f, 0.1f, 2.0f}, {1.0f, 0.2f, 4.0f}, GroundLayer);  // a kerb: column 4 stands 0.2 m up
    Box({1.5f, 1.0f, 2.0f}, {1.0f, 2.0f, 4.0f}, 0);            // a wall on column 1
    Box({3.5f, 3.0f, 0.5f}, {1.0f, 0.2f, 1.0f}, 0);            // a sign high above (3, 0): no block
    Box({2.5f, 1.2f, 3.5f}, {1.0f, 0.4f, 1.0f}, 0);            // a low beam over (2, 3): blocks

    Platform::GridGraphSettings settings;
    settings.width = 6;
    settings.depth = 4;
    settings.walkableMask = 1 << GroundLayer;
    settings.obstacleMask = 1 << 0;
    Platform::GridGraph graph(settings);
    int walkable = graph.Scan(System.WorldFor(PersistentScene()));

    // In row 0 the sign's underside at 2.9 m leaves (3, 0) walkable, while in row 3 the beam from
    // 1.0 to 1.4 m blocks (2, 3).
    EXPECT_EQ(Row(graph, 0), ".#..2#");
    EXPECT_EQ(Row(graph, 1), ".#..2#");
    EXPECT_EQ(Row(graph, 2), ".#..2#");
    EXPECT_EQ(Row(graph, 3), ".##.2#");
    // 24 nodes less four at the wall, four over the hole and one under the beam.
    EXPECT_EQ(walkable, 15);
    EXPECT_NEAR(graph.Height(graph.NodeIndex(4, 0)), 0.2f, 1e-4f);
    // The kerb is a climb the agent makes; the wall splits the grid in two areas.
    EXPECT_NE(graph.Links(graph.NodeIndex(3, 0)) & (1u << 1), 0u);
    EXPECT_EQ(graph.Area(graph.NodeIndex(2, 0)), graph.Area(graph.NodeIndex(4, 3)));
    EXPECT_NE(graph.Area(graph.NodeIndex(0, 0)), graph.Area(graph.NodeIndex(2, 0)));
}

TEST(GridGraphTest, NearestNodeIsTheClosestWalkableOneHoweverFar)
{
    Platform::GridGraph graph = MakeGrid({
        "#....",
        "#.###",
        "###..",
    });
    struct Case
    {
        const char* what;
        Vector3 point;
        int x, z;
    };
    // The last point sits in a blocked cell: the centre of (3, 2) is about 0.85 m away, those of
    // (2, 0) and (1, 1) about 1.46 m, so the other area wins.
    const Case cases[] = {
        {"inside a walkable cell", {2.7f, 3.0f, 0.2f}, 2, 0},
        {"inside a blocked cell", {0.5f, 0.0f, 0.5f}, 1, 0},
        {"far off the grid's low x side", {-50.0f, 0.0f, 0.5f}, 1, 0},
        {"off the high x side", {10.0f, 0.0f, 2.5f}, 4, 2},
        {"between two areas", {2.9f, 0.0f, 1.9f}, 3, 2},
    };
    for (const Case& c : cases)
    {
        std::optional<Platform::NearestNode> nearest = graph.GetNearest(c.point);
        ASSERT_TRUE(nearest) << c.what;
        EXPECT_EQ(nearest->node, graph.NodeIndex(c.x, c.z)) << c.what;
        EXPECT_EQ(nearest->position, Cell(c.x, c.z)) << c.what;
    }
}

TEST(GridGraphTest, NearestNodeWeighsHeightSoALowerNodeFurtherOutCanWin)
{
    // The neighbour 9 m up is sqrt(1 + 81), about 9.06 m away; the ground node behind it is 2 m
    // away and wins.
    Platform::GridGraph graph = MakeGrid({"#9."});
    std::optional<Platform::NearestNode> nearest = graph.GetNearest({0.5f, 0.0f, 0.5f});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->node, graph.NodeIndex(2, 0));
}

TEST(GridGraphTest, SettingsThatMakeNoSensibleGridGiveAnEmptyOne)
{
    struct Case
    {
        const char* what;
        int width, depth;
        float nodeSize;
    };
    // 100000 by 100000 is ten thousand million nodes, past the range of a 32-bit int, so a plain
    // int product of the sides would overflow.
    const Case cases[] = {
        {"negative width", -3, 4, 1.0f},
        {"zero node size", 4, 4, 0.0f},
        {"a size from garbled data", 100000, 100000, 1.0f},
    };
    for (const Case& c : cases)
    {
        Platform::GridGraphSettings settings;
        settings.width = c.width;
        settings.depth = c.depth;
        settings.nodeSize = c.nodeSize;
        Platform::GridGraph graph(settings);
        EXPECT_EQ(graph.NodeCount(), 0) << c.what;
        EXPECT_FALSE(graph.GetNearest({0.0f, 0.0f, 0.0f})) << c.what;
        EXPECT_EQ(graph.NodeAt({0.5f, 0.0f, 0.5f}), -1) << c.what;
    }
}

TEST(GridGraphTest, NearestNodeOfAGridWithoutWalkableNodesIsNone)
{
    EXPECT_FALSE(MakeGrid({"##", "##"}).GetNearest({0.5f, 0.0f, 0.5f}));
    EXPECT_FALSE(MakeGrid({}).GetNearest({0.0f, 0.0f, 0.0f}));
}

TEST(GridGraphTest, LinecastCrossesOnlyWalkableLinkedCells)
{
    Platform::GridGraph graph = MakeGrid({
        ".....",
        ".#...",
        "...1.",
    });
    Platform::GridGraph corner = MakeGrid({
        ".#",
        "#.",
    });
    struct Case
    {
        const char* what;
        // A reference, so both grids have to outlive the table.
        const Platform::GridGraph& graph;
        Vector3 from, to;
        bool clear;
    };
    // The shallow line rises 1 m over 4 m and enters row 1 at x 2.5, past the block that fills x 1
    // to 2.
    const Case cases[] = {
        {"along an open row", graph, {0.5f, 0, 0.5f}, {4.5f, 0, 0.5f}, true},
        {"a shallow line that passes beside the block", graph, {0.5f, 0, 0.5f}, {4.5f, 0, 1.5f}, true},
        {"through the block", graph, {0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, false},
        {"up a step higher than a climb", graph, {2.5f, 0, 2.5f}, {4.5f, 0, 2.5f}, false},
        {"into a blocked end", graph, {0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}, false},
        {"off the grid", graph, {0.5f, 0, 0.5f}, {7.5f, 0, 0.5f}, false},
        {"through a corner between two blocked cells", corner, {0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}, false},
        {"inside one cell", graph, {0.2f, 0, 0.2f}, {0.8f, 0, 0.9f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.graph.Linecast(c.from, c.to), c.clear) << c.what;
}

TEST(GridGraphTest, ChangedNodesAreRelinkedAndAreasRenumberedOnUpdate)
{
    Platform::GridGraph graph = MakeGrid({
        "...",
        "...",
        "...",
    });
    int left = graph.NodeIndex(0, 1), right = graph.NodeIndex(2, 1);
    ASSERT_EQ(graph.Area(left), graph.Area(right));

    for (int z = 0; z < 3; ++z)
        graph.SetWalkable(graph.NodeIndex(1, z), false);
    // Nothing moves until the update: searches in between see the old graph.
    EXPECT_TRUE(graph.HasDirty());
    EXPECT_NE(graph.Links(left) & (1u << 1), 0u);
    graph.UpdateDirty();
    EXPECT_FALSE(graph.HasDirty());
    // Bits 1, 4 and 5 lead from (0, 1) to (1, 1), (1, 0) and (1, 2), the three cells just blocked.
    EXPECT_EQ(graph.Links(left) & ((1u << 1) | (1u << 4) | (1u << 5)), 0u);
    EXPECT_NE(graph.Area(left), graph.Area(right));
    // Area 0 marks a blocked node.
    EXPECT_EQ(graph.Area(graph.NodeIndex(1, 1)), 0u);

    graph.SetWalkable(graph.NodeIndex(1, 2), true);
    graph.UpdateDirty();
    // The two sides join again the long way, through (0, 2), (1, 2) and (2, 2).
    EXPECT_EQ(graph.Area(left), graph.Area(right));
    // The diagonal from (0, 1) to (1, 2) needs (1, 1), still blocked.
    EXPECT_EQ(graph.Links(left) & (1u << 5), 0u);
}

} // namespace
