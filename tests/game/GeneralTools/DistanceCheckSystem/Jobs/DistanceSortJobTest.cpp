/*
 * Checks the job that compares an area's previous and current members and yields who entered and
 * who left. The fixture holds the data of a single area and runs the job directly, without a
 * system or frames. Results stay in place between runs, as they do between frames, because the
 * changed flag also depends on the entries of the run before. The tests cover the comparison, that
 * carry-over, the shortcut for unchanged members and the containment test behind the flag.
 */
#include "GeneralTools/DistanceCheckSystem/Jobs/DistanceSortJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

using namespace Engine;

namespace
{
// Turning a list into a set would hide repeats and wrong order, so both are checked first. The
// search uses greater-or-equal and thus stops at a falling pair and at an equal one: 1, 3, 3 is
// reported.
std::set<int> Values(const std::vector<int>& list)
{
    EXPECT_TRUE(std::adjacent_find(list.begin(), list.end(), std::greater_equal<int>()) == list.end())
        << "a result list is not ascending with each agent once";
    return std::set<int>(list.begin(), list.end());
}

// A result list as the job keeps them: ascending, each value once.
std::vector<int> SetOf(std::initializer_list<int> values)
{
    const std::set<int> set(values);
    return std::vector<int>(set.begin(), set.end());
}

// One area's worth of job data, run through the job as the system runs it.
class DistanceSortJobTest : public ::testing::Test
{
protected:
    std::vector<NativeList<int>> Previous{NativeList<int>(8)};
    std::vector<std::vector<int>> Current{{}};
    std::vector<SortJobResult> Results{SortJobResult{SetOf({}), SetOf({}), SetOf({}), false}};

    // Refills the input but leaves the last results in place, so consecutive calls act like
    // consecutive frames. The returned reference is always to the same slot: a later run
    // overwrites what an earlier caller holds.
    SortJobResult& Run(std::vector<int> previous, std::vector<int> current)
    {
        Previous[0].Clear();
        Previous[0].AddRange(previous);
        Current[0] = current;
        DistanceSortJob job{Previous, Current, Results};
        job.Execute(0);
        return Results[0];
    }
};
} // namespace

TEST_F(DistanceSortJobTest, ComparesPreviousAndCurrentMembers)
{
    struct Case
    {
        std::vector<int> Previous;
        std::vector<int> Current;
        std::set<int> Leave;
        std::set<int> In;
        bool Changed;
    };
    // In the first row 1 is only in the previous list and so has left, 4 is only in the current
    // one and so has entered, and 2 and 3 are in both and reported nowhere.
    const Case cases[] = {
        {{1, 2, 3}, {2, 3, 4}, {1}, {4}, true},
        {{1, 2}, {1, 2}, {}, {}, false},
        {{}, {}, {}, {}, false},
        // Unsorted and repeated input (from a query) counts each agent once.
        {{3, 1, 1}, {4, 3, 4}, {1}, {4}, true},
    };
    for (const Case& c : cases)
    {
        // Entries carried over from the row before would otherwise influence isChanged.
        Results[0].LastInArea.clear();
        const SortJobResult& r = Run(c.Previous, c.Current);
        EXPECT_EQ(Values(r.LeaveArea), c.Leave);
        EXPECT_EQ(Values(r.InArea), c.In);
        EXPECT_EQ(r.isChanged, c.Changed);
    }
}

TEST_F(DistanceSortJobTest, AnEntryMarksTheAreaTwiceAndIsReportedOnce)
{
    SortJobResult& first = Run({}, {5});
    EXPECT_TRUE(first.isChanged);
    EXPECT_EQ(Values(first.InArea), std::set<int>{5});
    EXPECT_EQ(Values(first.LastInArea), std::set<int>{5});

    // Nobody enters now, but the last run left 5 in LastInArea. An empty list differs from it, so
    // the area is marked once more and LastInArea is emptied; the third run finds both empty and
    // is not marked.
    SortJobResult& second = Run({5}, {5});
    EXPECT_TRUE(second.isChanged);
    EXPECT_TRUE(second.InArea.empty());
    EXPECT_TRUE(second.LastInArea.empty());

    EXPECT_FALSE(Run({5}, {5}).isChanged);
}

TEST_F(DistanceSortJobTest, EntriesAlreadyReportedDoNotMarkTheAreaAgain)
{
    // The entries 5 and 6 are both contained in this list, so they count as known and the flag
    // stays false, though they are still listed as entered.
    Results[0].LastInArea = SetOf({5, 6, 7});
    SortJobResult& r = Run({}, {6, 5});
    EXPECT_EQ(Values(r.InArea), (std::set<int>{5, 6}));
    EXPECT_FALSE(r.isChanged);
    // The current list comes back sorted, ready to become the next previous members.
    EXPECT_EQ(Current[0], (std::vector<int>{5, 6}));
}

// For an area whose members have not changed since they became its previous ones, the shortcut finds what
// the comparison finds, frame after frame, whatever the last comparison left behind.
TEST_F(DistanceSortJobTest, UnchangedMembersGiveWhatTheComparisonGives)
{
    struct Case
    {
        std::vector<int> Previous;
        std::vector<int> Current;
    };
    const Case cases[] = {{{}, {5}}, {{1, 2}, {2, 3}}, {{4}, {}}, {{1}, {1}}};
    for (const Case& c : cases)
    {
        Results[0].LastInArea.clear();
        // A real comparison first, so that the shortcut starts from realistic leftovers: for {} to
        // {5} these are InArea {5} and LastInArea {5}.
        Run(c.Previous, c.Current);
        std::vector<SortJobResult> shortcut{SortJobResult{SetOf({}), SetOf({}), SetOf({}), false}};
        for (int frame = 0; frame < 3; ++frame)
        {
            shortcut[0].InArea = SetOf({});
            shortcut[0].LeaveArea = SetOf({});
            shortcut[0].LastInArea = SetOf({});
            // The leftovers have to be copied before the comparison below runs, because that run
            // overwrites Results[0].
            shortcut[0].LastInArea = Results[0].LastInArea;
            shortcut[0].InArea = Results[0].InArea;
            DistanceSortJob{Previous, Current, shortcut}.ExecuteUnchanged(0);
            const SortJobResult& compared = Run(c.Current, c.Current);
            EXPECT_EQ(Values(shortcut[0].InArea), Values(compared.InArea)) << "frame " << frame;
            EXPECT_EQ(Values(shortcut[0].LeaveArea), Values(compared.LeaveArea)) << "frame " << frame;
            EXPECT_EQ(Values(shortcut[0].LastInArea), Values(compared.LastInArea)) << "frame " << frame;
            EXPECT_EQ(shortcut[0].isChanged, compared.isChanged) << "frame " << frame;
        }
    }
}

TEST(DistanceSortJobContainment, IsIntersectsWithIsAContainmentTest)
{
    struct Case
    {
        std::initializer_list<int> Container;
        std::initializer_list<int> Other;
        bool Expected;
    };
    // True when the first set lies within the second: {1} in {1, 2} passes, {1, 2} in {1} does
    // not. An empty first set matches only another empty one, which is what marks an area again
    // after its entries stop.
    const Case cases[] = {
        {{}, {}, true}, {{1}, {}, false}, {{}, {1}, false}, {{1}, {1, 2}, true}, {{1, 2}, {1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistanceSortJob::IsIntersectsWith(SetOf(c.Container), SetOf(c.Other)), c.Expected);
}
