/*
 * Runs the three batch query jobs over one shared tree of 4000 points and compares their output
 * with single queries made directly on the tree or with brute force. A job is constructed from the
 * tree, the query inputs and the caller's result storage, then executed in one go with Run or in
 * pieces with Execute. The caller's storage is read back afterwards, so it has to outlive the
 * job's work.
 */
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryAnyFormBatchJob.h"
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryKNearestBatchJob.h"
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryRangeBatchJob.h"

#include "KnnTestPoints.h"

#include <gtest/gtest.h>

#include <thread>

using namespace KnnTest;
using Engine::Quaternion;

namespace
{
class KnnBatchJobsTest : public ::testing::Test
{
protected:
    std::vector<Vector3> _points = Uniform(31, 4000, 40.0f);
    // Members are initialised in declaration order, so the points must stay declared above the
    // tree that is built from them.
    KnnContainer _tree{_points, true};
};

TEST_F(KnnBatchJobsTest, KNearestBatchSplitsTheSlotsEvenlyAndLeavesTheRemainder)
{
    std::vector<Vector3> queries{Vector3(0.0f), Vector3(10.0f, 0.0f, -5.0f), Vector3(-30.0f, 20.0f, 1.0f)};
    // Ten slots for three queries give 10 / 3 = 3 neighbours per query. Slots 0 to 8 are filled,
    // and slot 9 must still hold the 777 marker.
    std::vector<int> results(10, 777);
    QueryKNearestBatchJob job(_tree, queries, results);
    EXPECT_EQ(job._k, 3);
    // Two batches, as a parallel job would hand them out.
    job.Execute(0, 2);
    // This batch reaches past the third and last query, and the slots after its answer must still
    // be left alone.
    job.Execute(2, 5);

    for (size_t q = 0; q < queries.size(); ++q)
    {
        std::vector<int> single(3);
        _tree.QueryKNearest(queries[q], single);
        EXPECT_EQ(std::vector<int>(results.begin() + 3 * q, results.begin() + 3 * q + 3), single);
    }
    EXPECT_EQ(results[9], 777);

    // Two slots for three queries round down to k = 0, so running the job must leave both fives in
    // place.
    std::vector<int> none(2, 5);
    QueryKNearestBatchJob tooFewSlots(_tree, queries, none);
    EXPECT_EQ(tooFewSlots._k, 0);
    tooFewSlots.Run();
    EXPECT_EQ(none, std::vector<int>(2, 5));
}

TEST_F(KnnBatchJobsTest, RangeBatchKeepsWhatFitsInEachResult)
{
    std::vector<Vector3> queries{Vector3(0.0f), Vector3(5.0f, 5.0f, 5.0f)};
    std::vector<float> ranges{6.0f, 9.0f};
    std::vector<RangeQueryResult> results{RangeQueryResult(1000), RangeQueryResult(3)};
    QueryRangeBatchJob(_tree, queries, ranges, results).Run();

    std::vector<int> full;
    _tree.QueryRange(queries[0], ranges[0], full);
    EXPECT_EQ(results[0].ToArray(), full);

    // A result that is too small keeps the first indices of the list, which come farthest first.
    std::vector<int> second;
    _tree.QueryRange(queries[1], ranges[1], second);
    // With three hits or fewer nothing would be cut off, and begin() + 3 could run past the end.
    ASSERT_GT(second.size(), 3u);
    EXPECT_EQ(results[1].ToArray(), std::vector<int>(second.begin(), second.begin() + 3));
}

TEST_F(KnnBatchJobsTest, AnyFormBatchRunsEachAreasShapeAndReplacesItsList)
{
    Quaternion turned = Engine::AngleAxis(35.0f, Vector3(0.3f, 1.0f, 0.2f));
    // The last field picks the shape: 0 a sphere, 1 a box, and 2 stands for a form the job does
    // not know. Sizes are full lengths, so the first entry has radius 4 / 2 = 2 and its two 100s
    // must have no effect.
    std::vector<QueryBatchParams> params{
        {_points[0] + Vector3(0.5f, 0.0f, 0.0f), Vector3(4.0f, 100.0f, 100.0f), Quaternion(0.0f, 0.0f, 0.0f, 0.0f), 0},
        {Vector3(-5.0f, 0.0f, 8.0f), Vector3(6.0f, 3.0f, 12.0f), turned, 1},
        {Vector3(-5.0f, 0.0f, 8.0f), Vector3(6.0f, 3.0f, 12.0f), Quaternion(0.0f, 0.0f, 0.0f, 0.0f), 1},
        {Vector3(0.0f), Vector3(100.0f), Quaternion(0.0f, 0.0f, 0.0f, 0.0f), 2},
    };
    // Left-overs from an earlier frame must not survive.
    std::vector<std::vector<int>> results(params.size(), std::vector<int>{1, 2, 3});
    QueryAnyFormBatchJob(_tree, params, results).Run();

    std::vector<int> sphere;
    _tree.QueryRange(params[0].position, 2.0f, sphere);
    EXPECT_EQ(results[0], sphere) << "the radius is size.x / 2";
    // The centre lies 0.5 from point 0, well within radius 2, so an empty list would mean the
    // comparison above proved nothing.
    ASSERT_FALSE(sphere.empty());
    std::vector<int> box;
    _tree.QueryBox(params[1].position, params[1].size * 0.5f, turned, box);
    EXPECT_EQ(results[1], box);
    EXPECT_EQ(Sorted(results[2]), BruteBox(_points, params[2].position, params[2].size * 0.5f))
        << "an all-zero rotation is no rotation";
    EXPECT_TRUE(results[3].empty()) << "unknown form";
}

TEST_F(KnnBatchJobsTest, AnyFormBatchGivesTheSameAnswersFromManyThreads)
{
    std::mt19937 random(41);
    std::vector<QueryBatchParams> params;
    for (int i = 0; i < 400; ++i)
    {
        Quaternion rotation = Engine::AngleAxis(static_cast<float>(random() % 360), Vector3(1.0f, 2.0f, 0.5f));
        // The form alternates between 0 and 1, so spheres and boxes are mixed within the run.
        params.push_back({RandomIn(random, Vector3(-40.0f), Vector3(40.0f)),
                          RandomIn(random, Vector3(1.0f), Vector3(20.0f)), rotation, i % 2});
    }
    std::vector<std::vector<int>> serial(params.size());
    QueryAnyFormBatchJob(_tree, params, serial).Run();

    std::vector<std::vector<int>> parallel(params.size());
    QueryAnyFormBatchJob job(_tree, params, parallel);
    // Worker 1 takes indices 1, 5, 9 and so on, so no two threads share an index or write the same
    // result list. The threads hold the job by reference and must be joined before it goes out of
    // scope and before the results are compared.
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back(
            [&job, worker]
            {
                for (int i = worker; i < job.Length(); i += 4)
                    job.Execute(i);
            });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(parallel, serial);
}
} // namespace
