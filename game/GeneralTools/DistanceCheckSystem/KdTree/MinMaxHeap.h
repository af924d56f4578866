#pragma once
// Bounded binary heap of (key, value) pairs, used as a max-heap (the Max operations) or a min-heap (the Min
// operations), never both on one instance. Slot 0 is unused; the head is slot 1. Scratch of one query at a
// time: an instance belongs to a single thread while it is in use.
//
// Pairs are ordered by value, then by key (T needs operator<), so with distinct keys what a full heap keeps and
// the order it pops in do not depend on the order of the pushes. When full, a max-heap only takes pairs below
// its head (so it keeps the `capacity` smallest pairs pushed) and a min-heap only pairs above its head. Callers
// that must not lose entries grow it with Resize before pushing.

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

    int Capacity() const { return _capacity; }
    bool IsFull() const { return Count == _capacity; }
    float HeadValue() const { return _slots[1].Value; }
    const T& HeadKey() const { return _slots[1].Key; }

    void PushObjMax(const T& key, float val) { Push<true>(key, val); }
    void PushObjMin(const T& key, float val) { Push<false>(key, val); }

    // Takes the head out and moves the last pair into its place without reordering.
    T PopHeadObj()
    {
        T head = std::move(_slots[1].Key);
        _slots[1] = std::move(_slots[static_cast<size_t>(Count)]);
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
        if (static_cast<int>(_slots.size()) < newSize + 1)
            _slots.resize(static_cast<size_t>(newSize) + 1);
        _capacity = newSize;
        Count = std::min(Count, _capacity);
    }
    // Empties the heap and sets its capacity, keeping the storage.
    void Reset(int capacity)
    {
        Count = 0;
        Resize(capacity);
    }
    void Dispose()
    {
        _slots = {};
        Count = 0;
        _capacity = 0;
    }

private:
    struct Slot
    {
        T Key{};
        float Value = 0.0f;
    };

    // True when `a` belongs nearer the head than `b`.
    template <bool IsMax> static bool Better(const Slot& a, const Slot& b)
    {
        if (a.Value != b.Value)
            return IsMax ? a.Value > b.Value : a.Value < b.Value;
        return IsMax ? b.Key < a.Key : a.Key < b.Key;
    }

    template <bool IsMax> void Push(const T& key, float val)
    {
        Slot slot{key, val};
        if (IsFull())
        {
            if (_capacity > 0 && Better<IsMax>(_slots[1], slot))
            {
                _slots[1] = std::move(slot);
                BubbleDown<IsMax>(1);
            }
            return;
        }
        Count += 1;
        _slots[static_cast<size_t>(Count)] = std::move(slot);
        BubbleUp<IsMax>(Count);
    }

    template <bool IsMax> void BubbleUp(int index)
    {
        while (index >= 2)
        {
            int parent = HeapUtils::Parent(index);
            if (!Better<IsMax>(At(index), At(parent)))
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
            int best = Better<IsMax>(At(right), At(left)) ? right : left;
            if (!Better<IsMax>(At(best), At(index)))
                return;
            Swap(index, best);
            index = best;
        }
        int left = HeapUtils::Left(index);
        if (Count == left && Better<IsMax>(At(left), At(index)))
            Swap(index, left);
    }

    const Slot& At(int index) const { return _slots[static_cast<size_t>(index)]; }
    void Swap(int a, int b) { std::swap(_slots[static_cast<size_t>(a)], _slots[static_cast<size_t>(b)]); }

    std::vector<Slot> _slots;
    int _capacity = 0;
};
