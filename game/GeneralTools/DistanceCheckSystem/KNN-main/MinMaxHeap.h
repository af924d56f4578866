#pragma once
// Bounded binary heap of (key, value) pairs, used as a max-heap (the Max operations) or a min-heap (the Min
// operations), never both on one instance. Slot 0 is unused; the head is slot 1. Scratch of one query at a
// time: an instance belongs to a single thread while it is in use.
//
// When full, a max-heap only takes values strictly smaller than its head (so it keeps the `capacity` smallest
// values pushed) and a min-heap only values strictly greater than its head. Callers that must not lose entries
// grow it with Resize before pushing.

#include <algorithm>
#include <utility>
#include <vector>

namespace HeapUtils
{
constexpr int Parent(int index)
{
    return index / 2;
}
constexpr int Left(int index)
{
    return 2 * index;
}
constexpr int Right(int index)
{
    return 2 * index + 1;
}
} // namespace HeapUtils

template <typename T> class MinMaxHeap
{
public:
    MinMaxHeap() = default;
    explicit MinMaxHeap(int startCapacity) { Resize(startCapacity); }

    int Count = 0;

    int Capacity() const { return m_capacity; }
    bool IsFull() const { return Count == m_capacity; }
    float HeadValue() const { return values[1]; }
    const T& HeadKey() const { return keys[1]; }

    void PushObjMax(const T& key, float val) { Push<true>(key, val); }
    void PushObjMin(const T& key, float val) { Push<false>(key, val); }

    // Takes the head out and moves the last pair into its place without reordering.
    T PopHeadObj()
    {
        T head = std::move(keys[1]);
        keys[1] = std::move(keys[Count]);
        values[1] = values[Count];
        Count -= 1;
        return head;
    }
    T PopObjMax()
    {
        T head = PopHeadObj();
        BubbleDown<true>(1);
        return head;
    }
    T PopObjMin()
    {
        T head = PopHeadObj();
        BubbleDown<false>(1);
        return head;
    }

    // Sets the capacity, keeping every pair that fits. Storage only ever grows, so a heap reused for many
    // queries stops allocating once it has seen its largest one.
    void Resize(int newSize)
    {
        newSize = std::max(newSize, 0);
        if (static_cast<int>(keys.size()) < newSize + 1)
        {
            keys.resize(static_cast<size_t>(newSize) + 1);
            values.resize(static_cast<size_t>(newSize) + 1);
        }
        m_capacity = newSize;
        Count = std::min(Count, m_capacity);
    }
    // Empties the heap and sets its capacity, keeping the storage.
    void Reset(int capacity)
    {
        Count = 0;
        Resize(capacity);
    }
    void Dispose()
    {
        keys = {};
        values = {};
        Count = 0;
        m_capacity = 0;
    }

private:
    template <bool IsMax> static bool Better(float a, float b) { return IsMax ? a > b : a < b; }

    template <bool IsMax> void Push(const T& key, float val)
    {
        if (IsFull())
        {
            if (m_capacity > 0 && Better<IsMax>(values[1], val))
            {
                keys[1] = key;
                values[1] = val;
                BubbleDown<IsMax>(1);
            }
            return;
        }
        Count += 1;
        keys[Count] = key;
        values[Count] = val;
        BubbleUp<IsMax>(Count);
    }

    template <bool IsMax> void BubbleUp(int index)
    {
        while (index >= 2)
        {
            int parent = HeapUtils::Parent(index);
            if (!Better<IsMax>(values[index], values[parent]))
                return;
            Swap(index, parent);
            index = parent;
        }
    }

    template <bool IsMax> void BubbleDown(int index)
    {
        while (Count >= HeapUtils::Right(index))
        {
            int left = HeapUtils::Left(index);
            int right = HeapUtils::Right(index);
            if (Better<IsMax>(values[left], values[index]))
            {
                int best = Better<IsMax>(values[right], values[left]) ? right : left;
                Swap(index, best);
                index = best;
            }
            else if (Better<IsMax>(values[right], values[index]))
            {
                Swap(index, right);
                index = right;
            }
            else
            {
                return;
            }
        }
        int left = HeapUtils::Left(index);
        if (Count == left && Better<IsMax>(values[left], values[index]))
            Swap(index, left);
    }

    void Swap(int a, int b)
    {
        std::swap(keys[a], keys[b]);
        std::swap(values[a], values[b]);
    }

    std::vector<T> keys;
    std::vector<float> values;
    int m_capacity = 0;
};
