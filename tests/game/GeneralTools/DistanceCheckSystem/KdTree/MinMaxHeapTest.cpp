#include "GeneralTools/DistanceCheckSystem/KdTree/MinMaxHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
std::vector<float> HeapValues()
{
    std::mt19937 random(3);
    std::vector<float> values;
    for (int i = 0; i < 200; ++i)
        values.push_back(static_cast<float>(random() % 50)); // plenty of equal values
    return values;
}

// Indices of `values` by value, equal values by index: the order both heaps follow.
std::vector<int> Ascending(const std::vector<float>& values)
{
    std::vector<int> order(values.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)]; });
    return order;
}

TEST(MinMaxHeapTest, PopsInOrderBothWays)
{
    std::vector<float> values = HeapValues();
    MinMaxHeap<int> max(static_cast<int>(values.size()));
    MinMaxHeap<int> min(static_cast<int>(values.size()));
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
    {
        max.PushObjMax(i, values[static_cast<size_t>(i)]);
        min.PushObjMin(i, values[static_cast<size_t>(i)]);
    }
    std::vector<int> fromMax;
    std::vector<int> fromMin;
    while (max.Count > 0)
        fromMax.push_back(max.PopObjMax());
    while (min.Count > 0)
        fromMin.push_back(min.PopObjMin());
    std::vector<int> ascending = Ascending(values);
    EXPECT_EQ(fromMin, ascending);
    EXPECT_EQ(std::vector<int>(fromMax.rbegin(), fromMax.rend()), ascending);
}

TEST(MinMaxHeapTest, FullMaxHeapKeepsTheSmallestAndFullMinHeapTheLargest)
{
    std::vector<float> values = HeapValues();
    MinMaxHeap<int> max(10);
    MinMaxHeap<int> min(10);
    // Pushed from the last key down, so that "first come, first kept" would keep the wrong equal values: ties
    // at the cut are settled by key, whatever the order of the pushes.
    for (int i = static_cast<int>(values.size()) - 1; i >= 0; --i)
    {
        max.PushObjMax(i, values[static_cast<size_t>(i)]);
        min.PushObjMin(i, values[static_cast<size_t>(i)]);
    }
    std::vector<int> ascending = Ascending(values);
    EXPECT_TRUE(max.IsFull());
    EXPECT_EQ(max.HeadKey(), ascending[9]);
    EXPECT_EQ(min.HeadKey(), ascending[ascending.size() - 10]);

    // Growing keeps what is held and makes room for more.
    max.Resize(20);
    EXPECT_EQ(max.Count, 10);
    max.PushObjMax(-1, 1000.0f);
    EXPECT_EQ(max.HeadKey(), -1);
}
} // namespace
