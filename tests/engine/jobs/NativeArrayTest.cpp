/*
 * Checks that copies of a NativeArray are handles on one storage, so that a write or Dispose
 * through one shows in the other, and that an array built from a span starts with the same
 * elements in the same order.
 */
#include "engine/jobs/NativeArray.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

TEST(NativeArrayTest, StartsZeroedAndCopiesShareStorage)
{
    NativeArray<float> owner(4, Allocator::Persistent);
    EXPECT_EQ(std::vector<float>(owner.begin(), owner.end()), (std::vector<float>{0, 0, 0, 0}));
    NativeArray<float> view = owner; // what a job receives
    view[2] = 5.0f;
    EXPECT_EQ(owner[2], 5.0f);

    owner.Dispose();
    EXPECT_FALSE(view.IsCreated());
    EXPECT_EQ(view.Length(), 0);
    EXPECT_TRUE(view.AsSpan().empty());
}

TEST(NativeArrayTest, CopiesItsSourceAndTreatsNegativeLengthAsEmpty)
{
    const std::vector<int> source{3, 1, 2};
    NativeArray<int> array(std::span<const int>(source), Allocator::Temp);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), source);
    EXPECT_EQ(array.GetAllocator(), Allocator::Temp);

    // A length of -4 gives a created array without elements; a disposed array also has length 0
    // but reports IsCreated() as false.
    NativeArray<int> empty(-4);
    EXPECT_TRUE(empty.IsCreated());
    EXPECT_EQ(empty.Length(), 0);
}
