/*
 * Drives NativeHashSet through a fixed table of operations, growth past the requested capacity,
 * long random sequences and shared copies. In the growth and random tests a std::set receives the
 * same operations and acts as the reference for results and contents. The random test also keeps
 * the added values in a vector, since a std::set sorts its elements and cannot tell in which order
 * they arrived.
 */
#include "engine/jobs/NativeHashSet.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace Engine;

TEST(NativeHashSetTest, OperationsGiveTheirResultAndCount)
{
    enum class Op
    {
        Add,
        Remove,
        Contains,
        Clear,
    };
    struct Step
    {
        Op Operation;
        int Value;
        bool Result; // what Add/Remove/Contains return; ignored for Clear
        int CountAfter;
    };
    // The rows build on each other, so their order matters. The second Add of 1 returns false and
    // leaves the count at 1, and Remove of the absent 2 leaves it at 2. After Clear, -7 is gone
    // and adding it counts as new again: true, count 1.
    const Step steps[] = {
        {Op::Contains, 1, false, 0}, {Op::Add, 1, true, 1},     {Op::Add, 1, false, 1},   {Op::Add, -7, true, 2},
        {Op::Contains, -7, true, 2}, {Op::Remove, 2, false, 2}, {Op::Remove, 1, true, 1}, {Op::Contains, 1, false, 1},
        {Op::Remove, 1, false, 1},   {Op::Add, 0, true, 2},     {Op::Clear, 0, false, 0}, {Op::Contains, -7, false, 0},
        {Op::Add, -7, true, 1},
    };

    NativeHashSet<int> set(10, Allocator::Persistent);
    int stepIndex = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(stepIndex++);
        bool result = false;
        switch (step.Operation)
        {
        case Op::Add:
            result = set.Add(step.Value);
            break;
        case Op::Remove:
            result = set.Remove(step.Value);
            break;
        case Op::Contains:
            result = set.Contains(step.Value);
            break;
        case Op::Clear:
            set.Clear();
            break;
        }
        // Clear leaves result at its initial false, so only the count is compared for it.
        if (step.Operation != Op::Clear)
        {
            EXPECT_EQ(result, step.Result);
        }
        EXPECT_EQ(set.Count(), step.CountAfter);
    }
}

TEST(NativeHashSetTest, IteratesEveryElementAndGrowsPastItsCapacity)
{
    NativeHashSet<int> set(10, Allocator::Persistent);
    std::set<int> expected;
    // Adds 0, 7, 14 up to 994: 143 values into a set created for 10.
    for (int value = 0; value < 1000; value += 7)
    {
        set.Add(value);
        expected.insert(value);
    }
    EXPECT_EQ(std::set<int>(set.begin(), set.end()), expected);

    // A default-constructed set has no storage to walk, yet an iterator loop over it must end at
    // once and a lookup must answer false.
    NativeHashSet<int> never;
    EXPECT_EQ(never.begin(), never.end());
    EXPECT_FALSE(never.Contains(0));
}

// Random adds, removes and clears over a small key range, so that probes run through removed slots and
// the table grows and is rebuilt; after every step the set holds what a std::set holds, and without
// removals since the last clear it iterates in the order of the adds.
TEST(NativeHashSetTest, MatchesAStdSetOverRandomOperations)
{
    // The fixed seed repeats the same sequence on each run, so the step number printed by a
    // failure can be reached again.
    std::mt19937 random(7);
    for (const int keyRange : {12, 200, 3000})
    {
        SCOPED_TRACE(keyRange);
        NativeHashSet<int> set(4, Allocator::Persistent);
        std::set<int> expected;
        std::vector<int> added;
        bool removedSinceClear = false;
        // A range of 12 gives keys -3 to 12, just 16 of them, so duplicates and successful
        // removals are frequent; 3000 gives -750 to 3000 and lets the set grow much larger.
        std::uniform_int_distribution<int> key(-keyRange / 4, keyRange);
        std::uniform_int_distribution<int> op(0, 99);
        for (int step = 0; step < 20000; ++step)
        {
            const int value = key(random);
            const int roll = op(random);
            // Of the 100 possible rolls, 55 add, 43 remove and 2 clear, so the set tends to fill
            // between clears.
            if (roll < 55)
            {
                const bool isNew = expected.insert(value).second;
                ASSERT_EQ(set.Add(value), isNew) << step;
                if (isNew)
                    added.push_back(value);
            }
            else if (roll < 98)
            {
                const bool wasIn = expected.erase(value) > 0;
                ASSERT_EQ(set.Remove(value), wasIn) << step;
                // Stays true until the next clear. A Remove that found nothing does not count,
                // because it leaves the order of the elements alone.
                removedSinceClear = removedSinceClear || wasIn;
            }
            else
            {
                set.Clear();
                expected.clear();
                added.clear();
                removedSinceClear = false;
            }
            ASSERT_EQ(set.Count(), static_cast<int>(expected.size())) << step;
            ASSERT_EQ(set.Contains(value), expected.count(value) > 0) << step;
            if (step % 97 == 0)
            {
                const std::vector<int> iterated(set.begin(), set.end());
                ASSERT_EQ(std::set<int>(iterated.begin(), iterated.end()), expected) << step;
                // Removed values stay in added, so the two sequences are comparable only while no
                // removal has succeeded since the last clear.
                if (!removedSinceClear)
                {
                    ASSERT_EQ(iterated, added) << step;
                }
            }
        }
    }
}

TEST(NativeHashSetTest, CopiesShareStorageAndDisposeReachesEveryCopy)
{
    LogCapture log;
    NativeHashSet<int> owner(4);
    NativeHashSet<int> copy = owner;
    copy.Add(3);
    EXPECT_TRUE(owner.Contains(3));

    owner.Dispose();
    EXPECT_FALSE(copy.IsCreated());
    EXPECT_EQ(copy.Count(), 0);
    // Disposing through owner also invalidates copy: its Add returns false and logs instead of
    // throwing.
    EXPECT_FALSE(copy.Add(4));
    EXPECT_TRUE(log.Contains("[NativeHashSet] Add on a set that is not created"));
}
