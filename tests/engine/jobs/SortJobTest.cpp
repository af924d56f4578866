// The engine's sort job against std::stable_sort, on real worker threads: keys with many ties, values
// moved in step, both comparer forms, lengths around the run and parallel thresholds.
#include "engine/jobs/SortJob.h"
#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

using namespace Engine;

namespace
{
// Orders by key alone, so entries with equal keys show whether the sort kept their order.
struct ByKey
{
    int Compare(const int& a, const int& b) const { return a < b ? -1 : (a > b ? 1 : 0); }
};

std::vector<int> Keys(size_t n, uint32_t seed)
{
    std::mt19937 random(seed);
    // Few distinct keys: most entries tie with others.
    std::uniform_int_distribution<int> key(0, static_cast<int>(n / 4) + 1);
    std::vector<int> keys(n);
    for (int& k : keys)
        k = key(random);
    return keys;
}
} // namespace

class SortJobTest : public ::testing::TestWithParam<size_t>
{
protected:
    JobSystem _jobs{3};
};

TEST_P(SortJobTest, SortsStablyWithTheValuesInStep)
{
    const size_t n = GetParam();
    std::vector<int> keys = Keys(n, static_cast<uint32_t>(n) + 1u);
    // Each value is its entry's first index: a stable order has the values of equal keys ascending.
    std::vector<int> values(n);
    std::iota(values.begin(), values.end(), 0);
    std::vector<std::pair<int, int>> expected;
    for (size_t i = 0; i < n; ++i)
        expected.emplace_back(keys[i], values[i]);
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });

    SortJob<int, ByKey> sort;
    JobHandle handle = sort.Schedule(_jobs, std::span<int>(keys), std::span<int>(values), ByKey{});
    _jobs.ScheduleBatchedJobs();
    handle.Complete();
    std::vector<std::pair<int, int>> sorted;
    for (size_t i = 0; i < n; ++i)
        sorted.emplace_back(keys[i], values[i]);
    EXPECT_EQ(sorted, expected);
}

TEST_P(SortJobTest, SortsKeysAloneWithALessThanCallableAfterADependency)
{
    const size_t n = GetParam();
    std::vector<int> keys(n);
    // The keys are written by the job the sort waits for.
    JobHandle fill = _jobs.Schedule(
        [&keys, n]
        {
            std::vector<int> made = Keys(n, 7u);
            std::copy(made.begin(), made.end(), keys.begin());
        });
    auto descending = [](int a, int b) { return a > b; };
    SortJob<int, decltype(descending)> sort;
    JobHandle handle = sort.Schedule(_jobs, std::span<int>(keys), descending, fill);
    handle.Complete();
    std::vector<int> expected = Keys(n, 7u);
    std::sort(expected.begin(), expected.end(), descending);
    EXPECT_EQ(keys, expected);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SortJobTest, ::testing::Values(0, 1, 2, 17, 33, 2047, 2048, 5001, 100000));

TEST(SortJobErrors, ValuesOfAnotherLengthAreRefusedAndNothingMoves)
{
    JobSystem jobs(1);
    std::vector<int> keys{3, 1, 2};
    std::vector<int> values{0, 1};
    LogCapture log;
    SortJob<int, ByKey> sort;
    sort.Schedule(jobs, std::span<int>(keys), std::span<int>(values), ByKey{}).Complete();
    EXPECT_EQ(keys, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(log.Contains("2 values for 3 keys"));
}
