/*
 * Checks the k-d tree container by asking it and a brute-force search the same questions and
 * comparing the answers. The fixture's static helpers each take a tree together with the points it
 * is expected to answer from, so a test can pass an older copy of the points to show which state
 * the tree reflects. The tests run from broad random comparisons over to small hand-made cases,
 * then to rebuilds, shared copies and misuse. A container has to be built, at construction or by
 * Rebuild, before queries find anything, and again after its points change.
 */
#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnRebuildJob.h"
#include "KnnTestPoints.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numeric>
#include <set>

using namespace KnnTest;
using Engine::Quaternion;

namespace
{
// Starting bound for the min and max search, and also the split coordinate expected at the root of
// an empty tree.
constexpr float F = std::numeric_limits<float>::max();

class KnnContainerTest : public ::testing::Test
{
protected:
    // Checks one k-nearest answer against brute force, index for index: farthest first, and among equally
    // distant points the lower index counts as nearer (so it is kept first and comes last).
    static void ExpectKNearest(const KnnContainer& tree, const std::vector<Vector3>& points, const Vector3& query,
                               int k)
    {
        // The filler differs from -1, so unused slots pass the last check only if the query itself
        // writes -1 there.
        std::vector<int> result(static_cast<size_t>(k), 12345);
        int found = tree.QueryKNearest(query, result);
        int expected = std::min(k, static_cast<int>(points.size()));
        ASSERT_EQ(found, expected) << "k " << k;
        std::vector<int> nearestFirst = NearestFirst(points, query);
        // Reverses the order and keeps the last `found` entries. With nearest first {4, 7, 2, 9}
        // and found = 3, the reversed list is 9, 2, 7, 4 and the reference becomes 2, 7, 4.
        std::vector<int> reference(nearestFirst.rend() - found, nearestFirst.rend());
        EXPECT_EQ(std::vector<int>(result.begin(), result.begin() + found), reference) << "k " << k;
        for (int i = found; i < k; ++i)
            EXPECT_EQ(result[static_cast<size_t>(i)], -1) << "slot " << i << " past the points found";
    }

    // Farthest first, the higher index first among equally distant points.
    static void ExpectRange(const KnnContainer& tree, const std::vector<Vector3>& points, const Vector3& query,
                            float radius)
    {
        std::vector<int> result;
        tree.QueryRange(query, radius, result);
        std::vector<int> nearestFirst = NearestFirst(points, query);
        // Brute force supplies just the number of hits. Both references use the same squared
        // distance, so the hits are exactly the first `inside` entries of the nearest-first order,
        // and reversing those gives the expected list.
        size_t inside = BruteRange(points, query, radius).size();
        EXPECT_EQ(result,
                  std::vector<int>(nearestFirst.rend() - static_cast<std::ptrdiff_t>(inside), nearestFirst.rend()))
            << "radius " << radius;
    }

    // Box results are compared without regard to order. Sorting keeps duplicates, so an index
    // returned twice still fails the comparison.
    static void ExpectBox(const KnnContainer& tree, const std::vector<Vector3>& points, const Vector3& centre,
                          const Vector3& half)
    {
        std::vector<int> result;
        tree.QueryBox(centre, half, result);
        EXPECT_EQ(Sorted(result), BruteBox(points, centre, half));
    }

    // Reference for the oriented box in the box's own frame. Points within rounding distance of a face may go
    // either way and are left out of the comparison.
    static void ExpectOrientedBox(const KnnContainer& tree, const std::vector<Vector3>& points, const Vector3& centre,
                                  const Vector3& half, const Quaternion& rotation)
    {
        std::vector<int> result;
        tree.QueryBox(centre, half, rotation, result);
        // The set drops repeated indices, so a size difference reveals a duplicate. It also makes
        // the lookups per point cheap.
        std::set<int> found(result.begin(), result.end());
        EXPECT_EQ(found.size(), result.size()) << "an index came back twice";
        Quaternion inverse = Engine::Inverse(rotation);
        for (int i = 0; i < static_cast<int>(points.size()); ++i)
        {
            Vector3 offset = points[static_cast<size_t>(i)] - centre;
            // The inverse rotation expresses the offset along the box's own axes. Taking absolute
            // values then lets one comparison per axis cover both opposite faces.
            Vector3 local = glm::abs(inverse * offset);
            // Rounding error grows with distance, and so does the margin: 500 units from the
            // centre it is 0.05, while within one unit it stays at 0.0001.
            float margin = 1e-4f * std::max(1.0f, Engine::Magnitude(offset));
            // `inside` needs all three axes clear of the faces, `outside` needs one axis clearly
            // beyond. A point for which both are false lies in the margin band and is not judged.
            bool inside = local.x <= half.x - margin && local.y <= half.y - margin && local.z <= half.z - margin;
            bool outside = local.x > half.x + margin || local.y > half.y + margin || local.z > half.z + margin;
            if (inside)
            {
                EXPECT_TRUE(found.contains(i)) << "missed point " << i;
            }
            if (outside)
            {
                EXPECT_FALSE(found.contains(i)) << "point " << i << " is outside";
            }
        }
    }

    // Every point once in the permutation; children split their parent's range; leaves hold at most the leaf
    // size unless all their points coincide.
    static void ExpectSoundStructure(const KnnContainer& tree, const std::vector<Vector3>& points)
    {
        // The tree leaves the points where they are and orders their indices instead. Node ranges
        // refer to positions in this permutation, so reading a point takes two lookups: position
        // to index, then index to point.
        std::vector<int> permutation(tree.Permutation().begin(), tree.Permutation().end());
        std::vector<int> identity(points.size());
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(Sorted(permutation), identity);
        std::span<const KdNode> nodes = tree.Nodes();
        for (const KdNode& node : nodes)
        {
            if (node.Leaf())
            {
                // Coincident points cannot be separated by a plane on any axis, which is why an
                // oversized leaf is accepted for them alone.
                if (node.Count() > KnnContainer::c_maxPointsPerLeafNode)
                {
                    const Vector3& first = points[static_cast<size_t>(permutation[static_cast<size_t>(node.Start)])];
                    for (int i = node.Start; i < node.End; ++i)
                        ASSERT_EQ(points[static_cast<size_t>(permutation[static_cast<size_t>(i)])], first)
                            << "a leaf of " << node.Count() << " points that do not coincide";
                }
                continue;
            }
            const KdNode& negative = nodes[static_cast<size_t>(node.NegativeChildIndex)];
            const KdNode& positive = nodes[static_cast<size_t>(node.PositiveChildIndex)];
            // Ranges are half open, so a parent over [0, 100) may split into [0, 40) and [40,
            // 100). Together the three checks rule out gaps and overlaps between siblings.
            EXPECT_EQ(negative.Start, node.Start);
            EXPECT_EQ(negative.End, positive.Start);
            EXPECT_EQ(positive.End, node.End);
            // Points strictly below the plane belong to the negative child, and points exactly on
            // it to the positive one. The queries are tested for exact boundary hits, so the side
            // a tie falls on matters.
            for (int i = negative.Start; i < negative.End; ++i)
                ASSERT_LT(points[static_cast<size_t>(permutation[static_cast<size_t>(i)])][node.PartitionAxis],
                          node.PartitionCoordinate);
            for (int i = positive.Start; i < positive.End; ++i)
                ASSERT_GE(points[static_cast<size_t>(permutation[static_cast<size_t>(i)])][node.PartitionAxis],
                          node.PartitionCoordinate);
        }
    }

    // Returns a copy of the node. Child indices stored in a node refer to positions in the whole
    // node array, not to offsets from the parent.
    static KdNode Child(const KnnContainer& tree, int index) { return tree.Nodes()[static_cast<size_t>(index)]; }
};

TEST_F(KnnContainerTest, EveryQueryMatchesBruteForceOnVariedPointSets)
{
    for (const PointSet& set : StressSets())
    {
        SCOPED_TRACE(set.Name);
        KnnContainer tree(set.Points, true);
        ExpectSoundStructure(tree, set.Points);

        // The bounds start inverted, so the first point replaces both of them.
        Vector3 min(F), max(-F);
        for (const Vector3& point : set.Points)
        {
            min = Engine::Min(min, point);
            max = Engine::Max(max, point);
        }
        Vector3 extent = max - min;
        // The generator restarts with the same seed for each set, so a failure can be repeated
        // without depending on the sets before it.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int q = 0; q < 40; ++q)
        {
            // Mostly at a point of the set (dense neighbourhoods, exact ties), sometimes anywhere near the set.
            Vector3 query = q % 2 == 0 ? set.Points[static_cast<size_t>(random() % set.Points.size())]
                                       : RandomIn(random, min - extent * 0.1f, max + extent * 0.1f);
            for (int k : {1, 8, 65, 300})
                ExpectKNearest(tree, set.Points, query, k);
            // The diagonal of the bounding box, so random radii reach up to 5 percent of the set's
            // overall size whatever its scale.
            float scale = Engine::Magnitude(extent);
            ExpectRange(tree, set.Points, query, scale * 0.05f * unit(random));
            // Whole-number radii of 0 to 3. Radius 0 falls on even q, where the query is a point
            // of the set, so that point and its duplicates must be found. On the lattice, radius 2
            // puts neighbours exactly on the sphere.
            ExpectRange(tree, set.Points, query, static_cast<float>(q % 4));
            Vector3 half = extent * 0.2f * Vector3(unit(random), unit(random), unit(random));
            ExpectBox(tree, set.Points, query, half);
            // Half sizes of 0, 1 and 2 include a box shrunk to a single point, and on the lattice
            // they place points exactly on the faces.
            ExpectBox(tree, set.Points, query, Vector3(static_cast<float>(q % 3)));
            Quaternion rotation =
                Engine::AngleAxis(360.0f * unit(random), RandomIn(random, Vector3(-1.0f), Vector3(1.0f)));
            ExpectOrientedBox(tree, set.Points, query, half, rotation);
        }
    }
}

TEST_F(KnnContainerTest, LargeQueriesOverManyLeavesLoseNoPoint)
{
    // Thousands of leaves: a traversal has far more than 64 nodes pending at once.
    std::vector<Vector3> points = Uniform(21, 20000, 100.0f);
    KnnContainer tree(points, true);
    ASSERT_GT(tree.Nodes().size(), 600u);

    std::vector<int> all;
    // The corners of the cube are about 173 from its centre, so a radius of 1000 covers every
    // point.
    tree.QueryRange(Vector3(0.0f), 1000.0f, all);
    EXPECT_EQ(all.size(), points.size());
    ExpectRange(tree, points, Vector3(10.0f, -20.0f, 5.0f), 80.0f);
    // This query starts outside the cloud, where the near side of the tree is filled first. The
    // next one asks for as many neighbours as there are points, so the entire order is checked.
    ExpectKNearest(tree, points, Vector3(150.0f, 0.0f, 0.0f), 5000);
    ExpectKNearest(tree, points, Vector3(-3.0f, 2.0f, 1.0f), 20000);

    std::vector<int> inBox;
    tree.QueryBox(Vector3(0.0f), Vector3(100.0f), inBox);
    EXPECT_EQ(inBox.size(), points.size());
    std::vector<int> inTurnedBox;
    // A half size of 200 exceeds the corner distance of about 173, so the box contains the whole
    // cloud however it is turned.
    tree.QueryBox(Vector3(0.0f), Vector3(200.0f), Engine::AngleAxis(30.0f, Vector3(1.0f, 1.0f, 0.0f)), inTurnedBox);
    EXPECT_EQ(inTurnedBox.size(), points.size());
}

TEST_F(KnnContainerTest, KOfZeroFindsNothingAndKAboveCountFindsEveryPoint)
{
    std::vector<Vector3> points = Uniform(3, 10, 5.0f);
    KnnContainer tree(points, true);

    // The length of the span is k, so an empty span asks for no neighbours.
    EXPECT_EQ(tree.QueryKNearest(Vector3(0.0f), std::span<int>()), 0);
    ExpectKNearest(tree, points, Vector3(1.0f, 2.0f, 3.0f), 10);
    // With 25 slots and 10 points, the last 15 slots must be set to -1.
    ExpectKNearest(tree, points, Vector3(1.0f, 2.0f, 3.0f), 25);
}

TEST_F(KnnContainerTest, EmptyTreeHasASplitRootAndFindsNothing)
{
    std::vector<Vector3> points;
    KnnContainer tree(points, true);

    // Even without points the root is a split node with two empty leaves, so its child indices can
    // be followed as in a filled tree.
    KdNode root = tree.RootNode();
    EXPECT_EQ(root.PartitionAxis, 0);
    EXPECT_EQ(root.PartitionCoordinate, F);
    EXPECT_TRUE(Child(tree, root.NegativeChildIndex).Leaf());
    EXPECT_TRUE(Child(tree, root.PositiveChildIndex).Leaf());
    EXPECT_EQ(Child(tree, root.NegativeChildIndex).Count(), 0);
    EXPECT_EQ(Child(tree, root.PositiveChildIndex).Count(), 0);

    std::vector<int> result;
    tree.QueryRange(Vector3(0.0f), 100.0f, result);
    tree.QueryBox(Vector3(0.0f), Vector3(100.0f), result);
    tree.QueryBox(Vector3(0.0f), Vector3(100.0f), Quaternion(0.0f, 0.0f, 0.0f, 0.0f), result);
    EXPECT_TRUE(result.empty());
    std::vector<int> nearest(3, 9);
    // Zero found still means the slots are written: the nines must turn into -1.
    EXPECT_EQ(tree.QueryKNearest(Vector3(0.0f), nearest), 0);
    EXPECT_EQ(nearest, std::vector<int>(3, -1));
}

TEST_F(KnnContainerTest, SinglePointSitsInThePositiveLeafAndIsFoundWhenItQualifies)
{
    std::vector<Vector3> points{Vector3(2.0f, 3.0f, 4.0f)};
    KnnContainer tree(points, true);

    // The single point follows the same rule as in larger trees, where the positive side takes
    // coordinates equal to the split.
    KdNode root = tree.RootNode();
    EXPECT_EQ(Child(tree, root.NegativeChildIndex).Count(), 0);
    EXPECT_EQ(Child(tree, root.PositiveChildIndex).Count(), 1);

    ExpectKNearest(tree, points, Vector3(-50.0f), 1);
    ExpectKNearest(tree, points, Vector3(-50.0f), 4);
    // The query is exactly 1 away from the point, so radius 1 includes it and radius 0.5 does not.
    ExpectRange(tree, points, Vector3(2.0f, 3.0f, 5.0f), 1.0f);
    ExpectRange(tree, points, Vector3(2.0f, 3.0f, 5.0f), 0.5f);
    // The point lies on the corner of the first box. Shrinking the z half size from 4 to 3.9
    // leaves it outside.
    ExpectBox(tree, points, Vector3(0.0f), Vector3(2.0f, 3.0f, 4.0f));
    ExpectBox(tree, points, Vector3(0.0f), Vector3(2.0f, 3.0f, 3.9f));
}

TEST_F(KnnContainerTest, CoincidentPointsBuildAndAreAllFound)
{
    for (int count : {100, 1000})
    {
        SCOPED_TRACE(count);
        std::vector<Vector3> points(static_cast<size_t>(count), Vector3(1.0f, 1.0f, 1.0f));
        // A few points elsewhere, so the coincident ones end up below the root.
        points.push_back(Vector3(-10.0f, 0.0f, 0.0f));
        points.push_back(Vector3(10.0f, 5.0f, -5.0f));
        KnnContainer tree(points, true);
        ExpectSoundStructure(tree, points);

        std::vector<int> result;
        // The coincident points lie exactly 0.5 from the query, so they count only because the
        // boundary is inclusive. The two added points are far outside.
        tree.QueryRange(Vector3(1.0f, 1.0f, 1.5f), 0.5f, result);
        EXPECT_EQ(static_cast<int>(result.size()), count);
        result.clear();
        // A box of zero size still contains points that sit exactly at its centre.
        tree.QueryBox(Vector3(1.0f), Vector3(0.0f), result);
        EXPECT_EQ(static_cast<int>(result.size()), count);
        result.clear();
        tree.QueryBox(Vector3(1.0f), Vector3(0.1f), Engine::AngleAxis(45.0f, Engine::Vectors::Up), result);
        EXPECT_EQ(static_cast<int>(result.size()), count);
        ExpectKNearest(tree, points, Vector3(1.0f), 10);
        // This k takes in the two outlying points as well, so the expected order combines a long
        // run of ties, settled by index, with distinct distances.
        ExpectKNearest(tree, points, Vector3(0.0f), count + 2);
    }
}

TEST_F(KnnContainerTest, PointsOnTheBoundaryAreInside)
{
    // Sphere of radius 3: point 0 is exactly 3 away and point 1 is 2 away, while the others are
    // beyond 3.7. Box of half size (1, 2, 3): point 1 lies on a face and point 2 on a corner,
    // point 0 fails on x, and point 3 fails on z with 3.5.
    std::vector<Vector3> points{Vector3(3.0f, 0.0f, 0.0f), Vector3(0.0f, -2.0f, 0.0f), Vector3(1.0f, 2.0f, 3.0f),
                                Vector3(1.0f, 2.0f, 3.5f)};
    KnnContainer tree(points, true);

    std::vector<int> sphere;
    tree.QueryRange(Vector3(0.0f), 3.0f, sphere);
    EXPECT_EQ(Sorted(sphere), (std::vector<int>{0, 1}));
    std::vector<int> box;
    tree.QueryBox(Vector3(0.0f), Vector3(1.0f, 2.0f, 3.0f), box);
    EXPECT_EQ(Sorted(box), (std::vector<int>{1, 2}));
    std::vector<int> turned;
    // The overload that takes a rotation must treat faces as inclusive too, and identity keeps the
    // coordinates exact enough to test that.
    tree.QueryBox(Vector3(0.0f), Vector3(1.0f, 2.0f, 3.0f), Engine::Quaternions::Identity, turned);
    EXPECT_EQ(Sorted(turned), (std::vector<int>{1, 2}));
}

TEST_F(KnnContainerTest, OrientedBoxWithoutRotationMatchesTheAxisAlignedBox)
{
    std::vector<Vector3> points = Uniform(5, 2000, 20.0f);
    KnnContainer tree(points, true);
    Vector3 centre(3.0f, -2.0f, 1.0f);
    Vector3 half(5.0f, 2.0f, 8.0f);

    std::vector<int> aligned;
    tree.QueryBox(centre, half, aligned);
    // A quaternion of four zeros is not a valid rotation, yet the query has to treat it like
    // identity.
    for (Quaternion rotation : {Engine::Quaternions::Identity, Quaternion(0.0f, 0.0f, 0.0f, 0.0f)})
    {
        std::vector<int> oriented;
        tree.QueryBox(centre, half, rotation, oriented);
        EXPECT_EQ(Sorted(oriented), Sorted(aligned));
    }
}

TEST_F(KnnContainerTest, BoxTurnedAboutYReachesAlongWorldXNotZ)
{
    std::vector<Vector3> points{Vector3(3.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 3.0f)};
    KnnContainer tree(points, true);

    std::vector<int> result;
    // A quarter turn about Y swings the long z side onto world x. The point at x = 3 is then
    // within 4, while the point at z = 3 is beyond the remaining half size of 1.
    tree.QueryBox(Vector3(0.0f), Vector3(1.0f, 1.0f, 4.0f), Engine::AngleAxis(90.0f, Engine::Vectors::Up), result);
    EXPECT_EQ(result, std::vector<int>{0});
}

TEST_F(KnnContainerTest, RebuildFollowsMovedAndReplacedPoints)
{
    std::vector<Vector3> points = Uniform(8, 1500, 30.0f);
    KnnContainer tree(points, true);
    Vector3 query(4.0f, 5.0f, -6.0f);

    // Move every point; the tree answers from the new positions only after a rebuild, and until then from the
    // positions it was built from.
    std::vector<Vector3> built = points;
    std::mt19937 random(9);
    for (Vector3& point : points)
        point += RandomIn(random, Vector3(-10.0f), Vector3(10.0f));
    ExpectKNearest(tree, built, query, 8);
    ExpectRange(tree, built, query, 12.0f);
    ExpectBox(tree, built, query, Vector3(6.0f, 3.0f, 9.0f));
    tree.Rebuild();
    ExpectSoundStructure(tree, points);
    ExpectKNearest(tree, points, query, 8);
    ExpectRange(tree, points, query, 12.0f);
    ExpectBox(tree, points, query, Vector3(6.0f, 3.0f, 9.0f));

    // The owner's list grew and was reallocated: point the tree at the new storage, then rebuild.
    std::vector<Vector3> more = points;
    for (const Vector3& point : Uniform(10, 700, 30.0f))
        more.push_back(point);
    // The assignment has to come before the rebuild, otherwise the tree would be built from the
    // old 1500 points instead of all 2200.
    tree.Points = more;
    tree.Rebuild();
    ExpectSoundStructure(tree, more);
    ExpectKNearest(tree, more, query, 8);
    ExpectRange(tree, more, query, 12.0f);

    // And shrank to nothing.
    std::vector<Vector3> none;
    tree.Points = none;
    tree.Rebuild();
    std::vector<int> result;
    tree.QueryRange(query, 1000.0f, result);
    EXPECT_TRUE(result.empty());
}

TEST_F(KnnContainerTest, ARebuildThroughACopyServesEveryCopy)
{
    std::vector<Vector3> points = Uniform(14, 500, 10.0f);
    // Passing false skips the build, so the container exists with storage but is not yet ready for
    // queries.
    KnnContainer tree(points, false);
    EXPECT_FALSE(tree.IsBuilt());

    KnnRebuildJob job(tree);
    job.Execute();
    // The rebuild ran through the job, yet the original container reports it, so the built state
    // is shared and not kept per object.
    EXPECT_TRUE(tree.IsBuilt());
    ExpectRange(tree, points, Vector3(1.0f), 4.0f);

    // A copy held by a job sees the disposal and refuses to bring the storage back.
    KnnContainer copy = tree;
    tree.Dispose();
    EXPECT_FALSE(copy.IsBuilt());
    // The capture must exist before the call that is expected to log.
    Engine::LogCapture log;
    copy.Rebuild();
    EXPECT_FALSE(copy.IsBuilt());
    EXPECT_TRUE(log.Contains("[KnnContainer] Rebuild on a container without storage"));
}

TEST_F(KnnContainerTest, MisusedContainerLogsAndFindsNothing)
{
    // The cases below capture both vectors by reference, and the containers they make go on using
    // that storage, so the vectors have to outlive the loop.
    std::vector<Vector3> points = Uniform(15, 100, 10.0f);
    std::vector<Vector3> shorter(points.begin(), points.begin() + 50);
    struct Case
    {
        const char* Name;
        // A function instead of a finished container, so that each one is made inside the loop
        // while the log is being captured.
        std::function<KnnContainer()> Make;
        const char* Message;
    };
    std::vector<Case> cases{
        {"never rebuilt", [&] { return KnnContainer(points, false); }, "[KnnContainer] Query before the first rebuild"},
        {"disposed",
         [&]
         {
             KnnContainer tree(points, true);
             tree.Dispose();
             return tree;
         },
         "[KnnContainer] Query on a container without storage"},
        {"default constructed", [] { return KnnContainer(); }, "[KnnContainer] Query on a container without storage"},
        {"points changed without a rebuild",
         [&]
         {
             KnnContainer tree(points, true);
             // The tree was built from 100 points and now refers to 50, so indices from the old
             // build could point past the end. The query has to notice the mismatch and refuse.
             tree.Points = shorter;
             return tree;
         },
         "[KnnContainer] Query over 50 points but the tree was built from 100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Engine::LogCapture log;
        KnnContainer tree = c.Make();
        std::vector<int> result;
        tree.QueryRange(Vector3(0.0f), 100.0f, result);
        tree.QueryBox(Vector3(0.0f), Vector3(100.0f), result);
        tree.QueryBox(Vector3(0.0f), Vector3(100.0f), Engine::Quaternions::Identity, result);
        // The sevens show that a refused query still overwrites its slots with -1 and does not
        // leave old indices behind.
        std::vector<int> nearest(2, 7);
        EXPECT_EQ(tree.QueryKNearest(Vector3(0.0f), nearest), 0);
        EXPECT_EQ(nearest, std::vector<int>(2, -1));
        EXPECT_TRUE(result.empty());
        // One message from each of the four queries above: the range, the two boxes and the
        // k-nearest search.
        EXPECT_EQ(log.Count(c.Message), 4);
    }

    Engine::LogCapture log;
    KnnContainer().Rebuild();
    EXPECT_TRUE(log.Contains("[KnnContainer] Rebuild on a container without storage"));
}
} // namespace
