/*
 * Fills heaps with 200 repeatable numbers and compares what comes out with a sorted copy of them.
 * One test pops everything, once through the max calls and once through the min calls; the other
 * overfills heaps of ten and looks at their heads. A heap is used from one side throughout, with
 * max calls or min calls but not both.
 */
#include "GeneralTools/DistanceCheckSystem/KNN-main/MinMaxHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
std::vector<float> Values()
{
    std::mt19937 random(3);
    std::vector<float> values;
    for (int i = 0; i < 200; ++i)
        values.push_back(static_cast<float>(random() % 50)); // plenty of equal values
    return values;
}

TEST(MinMaxHeapTest, PopsInOrderBothWays)
{
    std::vector<float> values = Values();
    MinMaxHeap<int> max(static_cast<int>(values.size()));
    MinMaxHeap<int> min(static_cast<int>(values.size()));
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
    {
        max.PushObjMax(i, values[static_cast<size_t>(i)]);
        min.PushObjMin(i, values[static_cast<size_t>(i)]);
    }
    // Popped keys are turned back into values, because the order among keys with equal values is
    // left open here.
    std::vector<float> fromMax;
    std::vector<float> fromMin;
    while (max.Count > 0)
        fromMax.push_back(values[static_cast<size_t>(max.PopObjMax())]);
    while (min.Count > 0)
        fromMin.push_back(values[static_cast<size_t>(min.PopObjMin())]);
    std::vector<float> ascending = values;
    std::sort(ascending.begin(), ascending.end());
    EXPECT_EQ(fromMin, ascending);
    EXPECT_EQ(std::vector<float>(fromMax.rbegin(), fromMax.rend()), ascending);
}

TEST(MinMaxHeapTest, FullMaxHeapKeepsTheSmallestAndFullMinHeapTheLargest)
{
    std::vector<float> values = Values();
    MinMaxHeap<int> max(10);
    MinMaxHeap<int> min(10);
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
    {
        max.PushObjMax(i, values[static_cast<size_t>(i)]);
        min.PushObjMin(i, values[static_cast<size_t>(i)]);
    }
    std::vector<float> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(max.IsFull());
    // The tenth smallest sits at index 9, the tenth largest at 200 - 10 = 190.
    EXPECT_EQ(max.HeadValue(), sorted[9]);
    EXPECT_EQ(min.HeadValue(), sorted[sorted.size() - 10]);

    // Growing keeps what is held and makes room for more.
    max.Resize(20);
    EXPECT_EQ(max.Count, 10);
    // 1000 is above the largest possible value, 49, so once there is room it becomes the head.
    max.PushObjMax(-1, 1000.0f);
    EXPECT_EQ(max.HeadKey(), -1);
}
} // namespace
