/*
 * Checks a fixed-capacity result list: it refuses what does not fit and reports that with false.
 */
#include "GeneralTools/DistanceCheckSystem/KdTree/RangeQueryResult.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
TEST(RangeQueryResultTest, StaysWithinItsCapacity)
{
    RangeQueryResult result(3);
    EXPECT_TRUE(result.Add(4));
    EXPECT_TRUE(result.Add(5));
    EXPECT_EQ(result[1], 5);
    // Index 2 is within the capacity of 3 but past the 2 entries held, and the length decides.
    EXPECT_THROW((void)result[2], std::out_of_range);
    EXPECT_THROW((void)result[-1], std::out_of_range);

    std::vector<int> list{9, 8, 7, 6};
    EXPECT_FALSE(result.SetResults(list));
    EXPECT_EQ(result.ToArray(), (std::vector<int>{9, 8, 7}));
    EXPECT_FALSE(result.Add(1));
    EXPECT_EQ(result.Length, 3);

    EXPECT_TRUE(result.SetResults(std::vector<int>{1}));
    EXPECT_EQ(result.ToArray(), std::vector<int>{1});
}
} // namespace
