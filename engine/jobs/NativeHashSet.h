#pragma once
// An unordered set for job data (the game uses it with int). The owner creates it, hands value copies
// (which share the storage) to jobs and disposes it once they completed. Not synchronised: concurrent
// jobs may read one set, but only one job may change it.
//
// The values sit in one dense array, found through an open-addressing table of their positions, so a set
// that was filled once adds, clears and refills without allocating. Iteration walks the dense array: it
// gives the values in the order they were added, except that a removal moves the last value into the gap.

#include "engine/core/Log.h"
#include "engine/jobs/Allocator.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine
{

template <typename T> class NativeHashSet
{
public:
    using const_iterator = const T*;

    NativeHashSet() = default;
    // capacity is a hint: the set may reserve more, and grows past it as needed.
    explicit NativeHashSet(int capacity, Allocator allocator = Allocator::Persistent)
        : _storage(std::make_shared<Storage>())
    {
        _storage->Reserve(static_cast<size_t>(std::max(0, capacity)));
        _storage->Kind = allocator;
    }

    bool IsCreated() const { return _storage != nullptr && _storage->Kind != Allocator::None; }
    Allocator GetAllocator() const { return _storage ? _storage->Kind : Allocator::None; }
    int Count() const { return _storage ? static_cast<int>(_storage->Values.size()) : 0; }
    bool IsEmpty() const { return Count() == 0; }

    // True when value was not in the set yet.
    bool Add(const T& value)
    {
        if (!IsCreated())
        {
            Log::Error("[NativeHashSet] Add on a set that is not created or was disposed");
            return false;
        }
        return _storage->Add(value);
    }
    // True when value was in the set.
    bool Remove(const T& value) { return _storage != nullptr && _storage->Remove(value); }
    bool Contains(const T& value) const { return _storage != nullptr && _storage->Find(value) != c_none; }
    // Empties the set but keeps its table and array, so refilling it allocates nothing.
    void Clear()
    {
        if (_storage)
            _storage->Clear();
    }

    const_iterator begin() const { return _storage ? _storage->Values.data() : nullptr; }
    const_iterator end() const { return _storage ? _storage->Values.data() + _storage->Values.size() : nullptr; }

    // Frees the storage for every copy. Disposing twice, or a never-created set, does nothing.
    void Dispose()
    {
        if (!_storage)
            return;
        std::vector<T>().swap(_storage->Values);
        std::vector<int32_t>().swap(_storage->Table);
        _storage->Tombstones = 0;
        _storage->Kind = Allocator::None;
    }

private:
    // Table entries: the value's position in Values, or one of these.
    static constexpr int32_t c_empty = -1;
    static constexpr int32_t c_removed = -2;
    static constexpr size_t c_none = ~size_t{0};

    struct Storage
    {
        std::vector<T> Values;
        // Power-of-two sized, linear probing; empty until the first add.
        std::vector<int32_t> Table;
        size_t Tombstones = 0;
        Allocator Kind = Allocator::None;

        size_t Home(const T& value) const
        {
            // Spreads small consecutive keys (agent indices) over the table.
            const uint64_t h = static_cast<uint64_t>(std::hash<T>{}(value)) * 0x9E3779B97F4A7C15ull;
            return static_cast<size_t>(h >> 32) & (Table.size() - 1);
        }
        // The table slot holding value, or c_none.
        size_t Find(const T& value) const
        {
            if (Values.empty())
                return c_none;
            const size_t mask = Table.size() - 1;
            for (size_t s = Home(value);; s = (s + 1) & mask)
            {
                const int32_t entry = Table[s];
                if (entry == c_empty)
                    return c_none;
                if (entry >= 0 && Values[static_cast<size_t>(entry)] == value)
                    return s;
            }
        }
        bool Add(const T& value)
        {
            // Keeps at least a quarter of the slots empty, so every probe ends.
            if ((Values.size() + Tombstones + 1) * 4 > Table.size() * 3)
                Rehash(std::max(Values.size() + 1, size_t{8}) * 2);
            const size_t mask = Table.size() - 1;
            size_t reuse = c_none;
            for (size_t s = Home(value);; s = (s + 1) & mask)
            {
                const int32_t entry = Table[s];
                if (entry == c_empty)
                {
                    if (reuse == c_none)
                        reuse = s;
                    else
                        --Tombstones;
                    break;
                }
                if (entry == c_removed)
                {
                    if (reuse == c_none)
                        reuse = s;
                }
                else if (Values[static_cast<size_t>(entry)] == value)
                    return false;
            }
            Table[reuse] = static_cast<int32_t>(Values.size());
            Values.push_back(value);
            return true;
        }
        bool Remove(const T& value)
        {
            const size_t slot = Find(value);
            if (slot == c_none)
                return false;
            const auto position = static_cast<size_t>(Table[slot]);
            Table[slot] = c_removed;
            ++Tombstones;
            const size_t last = Values.size() - 1;
            if (position != last)
            {
                Table[Find(Values[last])] = static_cast<int32_t>(position);
                Values[position] = Values[last];
            }
            Values.pop_back();
            return true;
        }
        void Clear()
        {
            if (Values.empty() && Tombstones == 0)
                return;
            std::fill(Table.begin(), Table.end(), c_empty);
            Values.clear();
            Tombstones = 0;
        }
        void Reserve(size_t capacity)
        {
            Values.reserve(capacity);
            size_t size = 8;
            while (size * 3 < capacity * 4 + 4)
                size *= 2;
            if (size > Table.size())
                Rehash(size);
        }
        // Rebuilds the table with at least `minimum` slots, dropping the tombstones.
        void Rehash(size_t minimum)
        {
            size_t size = std::max<size_t>(Table.size(), 8);
            while (size < minimum)
                size *= 2;
            Table.assign(size, c_empty);
            Tombstones = 0;
            const size_t mask = size - 1;
            for (size_t i = 0; i < Values.size(); ++i)
            {
                size_t s = Home(Values[i]);
                while (Table[s] != c_empty)
                    s = (s + 1) & mask;
                Table[s] = static_cast<int32_t>(i);
            }
        }
    };
    std::shared_ptr<Storage> _storage;
};

} // namespace Engine
