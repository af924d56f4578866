/*
 * Checks how box footprints are cut out of a grid graph and given back. CellsOf turns a box into a
 * range of cells; cuts and restores then reach the grid either through the queue, by ScheduleCut,
 * UpdateScheduled and a frame, or at once through Apply. The tests look at the walkable flags
 * afterwards, with overlapping props, cells that were blocked before, and a batch split over
 * worker threads that has to give the same grid as a serial run.
 */
#include "Actors/Pathfinding/GridGraphCutter.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathFindingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Engine::Bounds;
using Engine::Vector3;

namespace
{

class GridGraphCutterTest : public TestSupport::RuntimeFixture
{
protected:
    // Has to stay above Service, whose initializer uses it: members are initialized in the order
    // of their declaration.
    Engine::GameObject& ServiceObject = PersistentScene().CreateGameObject("PathFinding");
    Platform::PathFindingService& Service = *ServiceObject.AddComponent<Platform::PathFindingService>();

    // A 16 x 16 grid of `nodeSize` cells, cornered at `origin`, every cell walkable.
    Platform::GridGraph& AddGrid(float nodeSize = 1.0f, Vector3 origin = Vector3(0.0f))
    {
        Platform::GridGraphSettings settings;
        settings.width = 16;
        settings.depth = 16;
        settings.nodeSize = nodeSize;
        settings.origin = origin;
        // The index counts up with each call, 0 for the first grid and 1 for the second; a cutter
        // names its graph by this number.
        int index = Service.AddGraph(std::make_unique<Platform::GridGraph>(settings));
        return *Service.GetGraph(index);
    }

    // `extent` is half the side length, so 0.5 around the centre of a one-metre cell covers just
    // that cell. The box is tall enough that height plays no part.
    static Bounds Box(float x, float z, float extent) { return {{x, 0.0f, z}, {extent, 50.0f, extent}}; }

    static std::vector<bool> Walkable(const Platform::GridGraph& grid)
    {
        std::vector<bool> flags;
        for (int node = 0; node < grid.NodeCount(); ++node)
            flags.push_back(grid.IsWalkable(node));
        return flags;
    }
};

TEST_F(GridGraphCutterTest, ABoxCoversTheCellsUnderItWithoutTakingNeighboursAcrossABorder)
{
    struct Case
    {
        const char* what;
        Bounds box;
        float nodeSize;
        CellRect cells;
    };
    // An overlap has to exceed a small tolerance to count. Around 5.5, an extent of 0.505 ends at
    // 6.005 and its 0.005 m in the next cell is ignored; 0.52 ends at 6.02 and takes that cell
    // too.
    const Case cases[] = {
        {"extents 0.5 on cell (5, 5)", Box(5.5f, 5.5f, 0.5f), 1.0f, {5, 5, 5, 5}},
        {"extents 0.505 still only that cell", Box(5.5f, 5.5f, 0.505f), 1.0f, {5, 5, 5, 5}},
        {"extents 0.52 reach the ring around it", Box(5.5f, 5.5f, 0.52f), 1.0f, {4, 6, 4, 6}},
        {"two-metre cells count in cells, not metres", Box(11.0f, 11.0f, 1.0f), 2.0f, {5, 5, 5, 5}},
        {"a box over the edge is clipped", Box(0.0f, 15.5f, 1.5f), 1.0f, {0, 1, 14, 15}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CellRect rect = GridGraphCutter::CellsOf(c.box, Vector3(0.0f), c.nodeSize, 16, 16);
        EXPECT_EQ(rect.firstX, c.cells.firstX);
        EXPECT_EQ(rect.lastX, c.cells.lastX);
        EXPECT_EQ(rect.firstZ, c.cells.firstZ);
        EXPECT_EQ(rect.lastZ, c.cells.lastZ);
    }
    EXPECT_TRUE(GridGraphCutter::CellsOf(Box(-40.0f, 5.0f, 2.0f), Vector3(0.0f), 1.0f, 16, 16).Empty());
    // A coordinate this large does not fit an int, and converting it would be undefined in C++, so
    // the range has to be limited before the conversion.
    EXPECT_TRUE(GridGraphCutter::CellsOf(Box(1e30f, 5.0f, 2.0f), Vector3(0.0f), 1.0f, 16, 16).Empty());
}

TEST_F(GridGraphCutterTest, QueuedFootprintsLandTogetherInOneWorkItemAndPathsGoRoundThem)
{
    Platform::GridGraph& grid = AddGrid(2.0f, Vector3(-16.0f, 0.0f, -16.0f));
    GridGraphCutter cutter(&Service, 0, 64, nullptr);
    // A wall of cells across x = 0 with a gap at its north end.
    for (float z = -15.0f; z < 12.0f; z += 2.0f)
        cutter.ScheduleCut(Box(1.0f, z, 0.9f), CutOperation::Cut);
    // Scheduling does not empty the queue: the 14 cuts, z = -15 to 11 in steps of 2, stay counted
    // until the frame applies them. The second call returns false because nothing is left.
    EXPECT_TRUE(cutter.UpdateScheduled());
    EXPECT_EQ(cutter.QueuedCount(), 14);
    Frame();
    EXPECT_FALSE(cutter.UpdateScheduled());
    EXPECT_EQ(cutter.QueuedCount(), 0);
    EXPECT_FALSE(grid.IsWalkable(grid.NodeAt({1.0f, 0.0f, -1.0f})));
    EXPECT_TRUE(grid.IsWalkable(grid.NodeAt({1.0f, 0.0f, 13.0f})));

    Platform::Path path;
    // Both ends lie at z = -9 on opposite sides of the wall. The wall fills the rows up to z = 12,
    // so the path has to pass through the two open rows beyond.
    Service.FindPath({-9.0f, 0.0f, -9.0f}, {9.0f, 0.0f, -9.0f}, path);
    ASSERT_FALSE(path.error) << path.errorLog;
    float northmost = -100.0f;
    for (const Vector3& point : path.vectorPath)
        northmost = std::max(northmost, point.z);
    EXPECT_GT(northmost, 12.0f) << "the path goes through the gap";
}

TEST_F(GridGraphCutterTest, ARestoreGivesBackOnlyCellsNoOtherFootprintCoversAndNeverOpensScannedWalls)
{
    Platform::GridGraph& grid = AddGrid();
    int wall = grid.NodeIndex(8, 5);
    // Blocked before any cut, as a wall found by the scan would be. A later cut and restore of
    // this cell must lead back to this state and not to walkable.
    grid.SetWalkable(wall, false);
    grid.UpdateDirty();
    GridGraphCutter cutter(&Service, 0, 64, nullptr);

    // Two props overlapping on column 5; the later task wins when one footprint is cut and restored at once.
    const CutTask first[] = {
        {Box(4.5f, 5.5f, 1.0f), CutOperation::Cut},       {Box(6.5f, 5.5f, 1.0f), CutOperation::Cut},
        {Box(8.5f, 5.5f, 0.5f), CutOperation::Cut},       {Box(12.5f, 12.5f, 0.5f), CutOperation::Cut},
        {Box(12.5f, 12.5f, 0.5f), CutOperation::Restore}, {Box(1.5f, 1.5f, 0.5f), CutOperation::Restore}};
    // The first box covers columns 3 to 5 and the second 5 to 7, so column 5 lies under both.
    cutter.Apply(grid, first);
    EXPECT_FALSE(grid.IsWalkable(grid.NodeIndex(5, 5)));
    EXPECT_TRUE(grid.IsWalkable(grid.NodeIndex(12, 12)));
    EXPECT_TRUE(grid.IsWalkable(grid.NodeIndex(1, 1))) << "a restore with no cut before it changes nothing";

    const CutTask second[] = {{Box(4.5f, 5.5f, 1.0f), CutOperation::Restore},
                              {Box(8.5f, 5.5f, 0.5f), CutOperation::Restore}};
    // Restores the first prop and the footprint on the wall. Columns 3 and 4 are free again, while
    // column 5 still has one cut on it.
    cutter.Apply(grid, second);
    EXPECT_TRUE(grid.IsWalkable(grid.NodeIndex(3, 5)));
    EXPECT_TRUE(grid.IsWalkable(grid.NodeIndex(4, 5)));
    EXPECT_FALSE(grid.IsWalkable(grid.NodeIndex(5, 5))) << "the second prop still stands on it";
    EXPECT_FALSE(grid.IsWalkable(grid.NodeIndex(6, 5)));
    EXPECT_FALSE(grid.IsWalkable(wall)) << "the scan's wall stays a wall";
}

TEST_F(GridGraphCutterTest, ALargeBatchIsSplitOverTheWorkersAndEndsAsTheQueueInOrderWould)
{
    Engine::JobSystem jobs(4);
    Platform::GridGraph& parallelGrid = AddGrid();
    Platform::GridGraph& serialGrid = AddGrid();
    GridGraphCutter parallel(&Service, 0, 64, &jobs);
    GridGraphCutter serial(&Service, 1, 64, nullptr);

    // 258 tasks, each cut later restored, some restored before their cut, overlapping across batches.
    std::vector<CutTask> tasks;
    // The centres repeat every 16 tasks, while every third task is a restore, so the same cell is
    // cut and restored in turn and by different batches. Every fifth box is larger and reaches
    // into the cells around it, which makes footprints overlap as well.
    for (int i = 0; i < 258; ++i)
    {
        float x = static_cast<float>((i * 7) % 16) + 0.5f;
        float z = static_cast<float>((i * 3) % 16) + 0.5f;
        CutOperation op = i % 3 == 2 ? CutOperation::Restore : CutOperation::Cut;
        tasks.push_back({Box(x, z, i % 5 == 0 ? 1.6f : 0.5f), op});
    }
    parallel.Apply(parallelGrid, tasks);
    serial.Apply(serialGrid, tasks);
    // 258 / 4 is 64.5, rounded up to 65: three batches of 65 make 195, and 63 are left for the
    // last.
    EXPECT_EQ(parallel.LastBatchSizes(), (std::vector<int>{65, 65, 65, 63}));
    EXPECT_EQ(serial.LastBatchSizes(), std::vector<int>{258});
    EXPECT_EQ(Walkable(parallelGrid), Walkable(serialGrid));
    // A grid left wholly open or wholly blocked would make the comparison above say little, so
    // some cells must be cut and some not.
    int cut = 0;
    for (bool walkable : Walkable(parallelGrid))
        cut += walkable ? 0 : 1;
    EXPECT_GT(cut, 0);
    EXPECT_LT(cut, parallelGrid.NodeCount());

    // Below the threshold per worker the batch runs inline.
    std::vector<CutTask> few(tasks.begin(), tasks.begin() + 255);
    // 255 tasks are fewer than 64 for each of the four workers, while 258 were more; the single
    // batch shows that nothing was split.
    parallel.Apply(parallelGrid, few);
    EXPECT_EQ(parallel.LastBatchSizes(), std::vector<int>{255});
}

} // namespace
