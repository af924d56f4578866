#include "GeneralTools/DistanceCheckSystem/AreaGrid.h"
#include "GeneralTools/DistanceCheckSystem/AgentAreaIndex.h"
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryAnyFormBatchJob.h"

#include "KdTree/KnnTestPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using Engine::Quaternion;
using Engine::Vector3;

namespace
{
// Spheres and boxes of every kind the queries meet: turned, unturned, all-zero and non-unit rotations,
// negative and zero sizes, an unknown form, an endless sphere, and boxes whose axes are nearly flat.
std::vector<QueryBatchParams> MixedAreas(unsigned seed, int count, bool unitRotationsOnly = false)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> where(-60.0f, 60.0f);
    std::uniform_real_distribution<float> size(0.5f, 30.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<QueryBatchParams> areas;
    for (int i = 0; i < count; ++i)
    {
        QueryBatchParams a;
        a.position = Vector3(where(random), where(random) * 0.2f, where(random));
        a.size = Vector3(size(random), size(random), size(random));
        a.formType = i % 2;
        switch (i % 7)
        {
        case 0:
            a.rotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
            break;
        case 1:
            a.rotation = glm::normalize(Quaternion(unit(random), unit(random), unit(random), unit(random)));
            break;
        case 2:
            if (!unitRotationsOnly)
                a.rotation = Quaternion(unit(random), unit(random), unit(random), unit(random)) * 1.7f;
            break;
        case 3:
            a.size = -a.size;
            break;
        case 4:
            a.size.y = 0.0f;
            break;
        default:
            a.rotation = glm::normalize(Quaternion(1.0f, 0.0f, unit(random), 0.0f));
            break;
        }
        areas.push_back(a);
    }
    QueryBatchParams unknown;
    unknown.formType = 2;
    unknown.size = Vector3(10.0f);
    areas.push_back(unknown);
    QueryBatchParams endless;
    endless.size = Vector3(std::numeric_limits<float>::infinity());
    areas.push_back(endless);
    if (unitRotationsOnly)
        return areas;
    QueryBatchParams flat;
    flat.formType = 1;
    flat.size = Vector3(4.0f);
    flat.rotation = Quaternion(0.5f, 0.5f, 0.5f, 0.5f) * 0.0001f;
    areas.push_back(flat);
    return areas;
}

std::vector<Vector3> MixedPoints(unsigned seed)
{
    std::vector<Vector3> points = KnnTest::Uniform(seed, 3000, 70.0f);
    // Lattice points land on many faces and sphere boundaries exactly.
    for (int x = -40; x <= 40; x += 2)
        for (int z = -40; z <= 40; z += 2)
            points.push_back(Vector3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
    points.push_back(Vector3(std::nanf(""), 0.0f, 0.0f));
    points.push_back(Vector3(1e9f, 0.0f, -1e9f));
    return points;
}

// Members of each area as the k-d tree's area queries find them, ascending.
std::vector<std::vector<int>> TreeMembers(const std::vector<Vector3>& points,
                                          const std::vector<QueryBatchParams>& areas)
{
    KnnContainer tree(points, true);
    std::vector<std::vector<int>> members(areas.size());
    QueryAnyFormBatchJob(tree, areas, members).Run();
    for (std::vector<int>& list : members)
        std::sort(list.begin(), list.end());
    tree.Dispose();
    return members;
}

// Every pair put to the exact test.
std::vector<std::vector<int>> AllPairs(const std::vector<Vector3>& points, const std::vector<QueryBatchParams>& areas)
{
    std::vector<std::vector<int>> members(areas.size());
    for (size_t a = 0; a < areas.size(); ++a)
        for (size_t i = 0; i < points.size(); ++i)
            if (AreaGrid::Contains(areas[a], points[i]))
                members[a].push_back(static_cast<int>(i));
    return members;
}

// One pass of the index, then every area's members against the exact test.
::testing::AssertionResult UpdateMatchesExactTest(AgentAreaIndex& index, const std::vector<Vector3>& points,
                                                  const std::vector<QueryBatchParams>& areas,
                                                  std::vector<std::vector<int>>& members)
{
    index.Update(points, areas, members);
    const std::vector<std::vector<int>> expected = AllPairs(points, areas);
    for (size_t a = 0; a < areas.size(); ++a)
        if (members[a] != expected[a])
            return ::testing::AssertionFailure() << "area " << a << " holds " << members[a].size()
                                                 << " agents, the exact test finds " << expected[a].size();
    return ::testing::AssertionSuccess();
}

std::vector<std::vector<int>> GridMembers(const std::vector<Vector3>& points,
                                          const std::vector<QueryBatchParams>& areas)
{
    AreaGrid grid;
    grid.Build(areas);
    std::vector<std::vector<int>> members(areas.size());
    std::vector<int> found;
    for (size_t i = 0; i < points.size(); ++i)
    {
        found.clear();
        grid.AreasAt(points[i], found);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        for (int area : found)
            members[static_cast<size_t>(area)].push_back(static_cast<int>(i));
    }
    return members;
}
} // namespace

// The tree's box queries choose children by a bound that holds for unit rotations only, so the tree is
// the reference for those and the exact test over all pairs for every kind of area.
TEST(AreaGridTest, FindsWhatTheTreeQueriesAndTheExactTestFind)
{
    for (unsigned seed : {3u, 17u, 40u})
    {
        const std::vector<Vector3> points = MixedPoints(seed);
        const std::vector<QueryBatchParams> unitAreas = MixedAreas(seed, 120, true);
        const std::vector<std::vector<int>> fromTree = TreeMembers(points, unitAreas);
        const std::vector<std::vector<int>> fromGrid = GridMembers(points, unitAreas);
        for (size_t a = 0; a < unitAreas.size(); ++a)
            EXPECT_EQ(fromGrid[a], fromTree[a]) << "seed " << seed << ", area " << a;

        const std::vector<QueryBatchParams> areas = MixedAreas(seed, 120);
        const std::vector<std::vector<int>> exact = AllPairs(points, areas);
        const std::vector<std::vector<int>> gridded = GridMembers(points, areas);
        for (size_t a = 0; a < areas.size(); ++a)
            EXPECT_EQ(gridded[a], exact[a]) << "seed " << seed << ", area " << a;
    }
}

// Points on and just either side of every sphere's surface and every box's faces and corners: the cells
// along an area's edge, which its box range reaches but its shape barely does, must still list it.
TEST(AreaGridTest, PointsAlongEveryEdgeFindTheirAreas)
{
    std::mt19937 random(8);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const std::vector<QueryBatchParams> areas = MixedAreas(12, 80);
    // The offset from a box's centre where its test reads `along` (in half extents) on its three axes,
    // the axes made from the rotation as the test makes them.
    const auto boxOffset = [](const QueryBatchParams& a, const Vector3& along)
    {
        const float x = a.rotation.x;
        const float y = a.rotation.y;
        const float z = a.rotation.z;
        const float w = a.rotation.w;
        const Vector3 axis0(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w));
        const Vector3 axis1(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w));
        const Vector3 axis2(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y));
        const glm::mat3 rows = glm::transpose(glm::mat3(axis0, axis1, axis2));
        return glm::inverse(rows) * (a.size * 0.5f * along);
    };
    std::vector<Vector3> points;
    for (const QueryBatchParams& a : areas)
    {
        if (!std::isfinite(a.size.x) || (a.formType != 0 && a.formType != 1))
            continue;
        for (int k = 0; k < 60; ++k)
        {
            Vector3 u(unit(random), unit(random), unit(random));
            for (int axis = 0; axis < 3; ++axis)
                if (k % 5 == 0 || axis == k % 3)
                    u[axis] = u[axis] < 0.0f ? -1.0f : 1.0f; // on a face, or every fifth on a corner
            for (float f : {0.9999f, 1.0f, 1.0001f})
            {
                const Vector3 offset =
                    a.formType == 0 ? glm::normalize(u) * (std::abs(a.size.x) * 0.5f * f) : boxOffset(a, u * f);
                if (Engine::Dot(offset, offset) < 1e6f)
                    points.push_back(a.position + offset);
            }
        }
    }
    const std::vector<std::vector<int>> exact = AllPairs(points, areas);
    const std::vector<std::vector<int>> gridded = GridMembers(points, areas);
    size_t held = 0;
    for (size_t a = 0; a < areas.size(); ++a)
    {
        EXPECT_EQ(gridded[a], exact[a]) << "area " << a;
        held += exact[a].size();
    }
    EXPECT_GT(held, points.size() / 3);
}

TEST(AreaGridTest, IndexFollowsMovingAgentsAndChangedAreas)
{
    std::vector<QueryBatchParams> areas = MixedAreas(5, 60);
    std::vector<Vector3> points = KnnTest::Uniform(9, 400, 60.0f);
    std::mt19937 random(21);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    AgentAreaIndex index;
    std::vector<std::vector<int>> members(areas.size());
    for (int frame = 0; frame < 40; ++frame)
    {
        // Every other agent moves; at frame 20 an area moves and another grows, from frame 25 areas come and go.
        for (size_t i = static_cast<size_t>(frame % 2); i < points.size(); i += 2)
            points[i] += Vector3(step(random), 0.0f, step(random));
        // A few areas move, turn or grow every frame, as carried areas do: they are followed without
        // building the cells again for the others.
        for (size_t a : {1u, 6u, 11u})
            areas[a].position += Vector3(2.0f, 0.0f, step(random));
        areas[8].rotation = glm::normalize(Quaternion(1.0f, 0.0f, 0.1f * static_cast<float>(frame), 0.0f));
        areas[9].size *= 1.05f;
        if (frame == 20)
        {
            areas[3].position += Vector3(15.0f, 0.0f, 0.0f);
            areas[4].size *= 2.0f;
        }
        if (frame == 30)
        {
            areas.pop_back();
            members.pop_back();
        }
        // Areas come and go as the owner keeps them: one added at the end, and one taken out by the last
        // taking its place, a resting one where a moving one was.
        if (frame == 25)
        {
            areas.push_back(areas[2]);
            areas.back().position += Vector3(4.0f, 0.0f, 0.0f);
            members.emplace_back();
        }
        if (frame == 33)
        {
            areas[6] = areas.back();
            areas.pop_back();
            members.pop_back();
        }
        ASSERT_TRUE(UpdateMatchesExactTest(index, points, areas, members)) << "frame " << frame;
    }
}

// Agents creeping across sphere surfaces and box faces (turned, non-unit and unturned) in steps from a
// millimetre to a few metres: each frame's lists must still be what the exact test finds. A test that
// differed from the exact one near an edge, float for float, would keep a stale list.
TEST(AreaGridTest, IndexKeepsListsOnlyWhileClearOfEveryEdge)
{
    std::vector<QueryBatchParams> areas;
    const auto add = [&](int form, Vector3 position, Vector3 size, Quaternion rotation)
    {
        QueryBatchParams a;
        a.formType = form;
        a.position = position;
        a.size = size;
        a.rotation = rotation;
        areas.push_back(a);
    };
    add(0, {0.0f, 0.0f, 0.0f}, Vector3(10.0f), Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    add(1, {4.0f, 0.0f, 0.0f}, {6.0f, 4.0f, 6.0f}, glm::normalize(Quaternion(0.9f, 0.0f, 0.4f, 0.0f)));
    add(1, {-4.0f, 0.0f, 1.0f}, {3.0f, 3.0f, 8.0f}, Quaternion(0.6f, 0.2f, 0.9f, 0.1f) * 1.7f);
    add(1, {0.0f, 0.0f, -5.0f}, {12.0f, 2.0f, 1.0f}, Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    add(0, {300.0f, 0.0f, 300.0f}, Vector3(0.001f), Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    for (float stride : {0.001f, 0.05f, 0.7f, 3.0f})
    {
        std::vector<Vector3> points;
        std::vector<Vector3> steps;
        std::mt19937 random(static_cast<unsigned>(stride * 1000.0f));
        std::uniform_real_distribution<float> where(-12.0f, 12.0f);
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        for (int i = 0; i < 300; ++i)
        {
            points.push_back({where(random), where(random) * 0.2f, where(random)});
            const float h = turn(random);
            steps.push_back(Vector3(std::cos(h), 0.1f * std::sin(3.0f * h), std::sin(h)) * stride);
        }
        // Points set on a sphere's surface and a face exactly, then stepped off them.
        points[0] = {5.0f, 0.0f, 0.0f};
        points[1] = {0.0f, 0.0f, -4.5f};
        AgentAreaIndex index;
        std::vector<std::vector<int>> members(areas.size());
        const int frames = stride < 0.01f ? 400 : 60;
        for (int frame = 0; frame < frames; ++frame)
        {
            ASSERT_TRUE(UpdateMatchesExactTest(index, points, areas, members))
                << "stride " << stride << ", frame " << frame;
            for (size_t i = 0; i < points.size(); ++i)
                points[i] += steps[i];
        }
    }
}

// Many small areas over many cells, so that agents cross cells: walking in steps from below a cell's size
// to several cells, and off the grid and back, each frame's lists must be what the exact test finds. An
// agent that kept the areas around a cell it has left would keep stale lists.
TEST(AreaGridTest, IndexKeepsListsAcrossCellsOnlyWhileNoAreaIsNear)
{
    std::mt19937 random(33);
    std::uniform_real_distribution<float> where(-100.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.5f, 6.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<QueryBatchParams> areas;
    for (int i = 0; i < 300; ++i)
    {
        QueryBatchParams a;
        a.formType = i % 2;
        a.position = Vector3(where(random), unit(random), where(random));
        a.size = Vector3(size(random), size(random), size(random));
        a.rotation = glm::normalize(Quaternion(1.0f, 0.0f, unit(random), 0.0f));
        areas.push_back(a);
    }
    for (float stride : {0.3f, 1.7f, 9.0f})
    {
        std::vector<Vector3> points;
        std::vector<Vector3> steps;
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        for (int i = 0; i < 400; ++i)
        {
            points.push_back({where(random) * 1.2f, unit(random), where(random) * 1.2f});
            const float h = turn(random);
            steps.push_back(Vector3(std::cos(h), 0.0f, std::sin(h)) * stride);
        }
        AgentAreaIndex index;
        std::vector<std::vector<int>> members(areas.size());
        for (int frame = 0; frame < 80; ++frame)
        {
            ASSERT_TRUE(UpdateMatchesExactTest(index, points, areas, members))
                << "stride " << stride << ", frame " << frame;
            for (size_t i = 0; i < points.size(); ++i)
            {
                points[i] += steps[i];
                // Turn back at the edge of a field a little wider than the grid.
                if (std::abs(points[i].x) > 130.0f || std::abs(points[i].z) > 130.0f)
                    steps[i] = -steps[i];
            }
        }
    }
}

// Agents that leave the cells around the one they were placed in by jumps rather than steps: across many
// cells at once, off the grid, to a NaN or an endless place and back, or onto the spot they were placed
// at. Each frame's lists must still be what the exact test finds, the areas tested everywhere included.
TEST(AreaGridTest, IndexFollowsAgentsThatJumpAwayAndBack)
{
    const std::vector<QueryBatchParams> areas = MixedAreas(8, 90);
    std::vector<Vector3> points = KnnTest::Uniform(12, 300, 60.0f);
    const std::vector<Vector3> start = points;
    const float nan = std::nanf("");
    const float endless = std::numeric_limits<float>::infinity();
    const Vector3 jumps[] = {{55.0f, 0.0f, -55.0f}, {400.0f, 0.0f, 0.0f}, {nan, 0.0f, 0.0f},
                             {0.0f, endless, 0.0f}, {-1e9f, 0.0f, 1e9f},  {0.0f, 0.0f, 0.0f}};
    std::mt19937 random(4);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(jumps)));
    AgentAreaIndex index;
    std::vector<std::vector<int>> members(areas.size());
    for (int frame = 0; frame < 30; ++frame)
    {
        ASSERT_TRUE(UpdateMatchesExactTest(index, points, areas, members)) << "frame " << frame;
        for (size_t i = 0; i < points.size(); ++i)
        {
            // One in the table's length plus one goes back to where it started.
            const int jump = pick(random);
            points[i] = jump < static_cast<int>(std::size(jumps)) ? start[i] * 0.5f + jumps[jump] : start[i];
        }
    }
}
