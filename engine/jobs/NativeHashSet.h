#pragma once
// An unordered set for job data (the game uses it with int). The owner creates it, hands value copies
// (which share the storage) to jobs and disposes it once they completed. Not synchronised: concurrent
// jobs may read one set, but only one job may change it. Iteration order is unspecified.

#include "engine/core/Log.h"
#include "engine/jobs/Allocator.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace Engine
{

template <typename T> class NativeHashSet
{
public:
    using const_iterator = typename std::unordered_set<T>::const_iterator;

    NativeHashSet() = default;
    // capacity is a hint: the set may reserve more, and grows past it as needed.
    explicit NativeHashSet(int capacity, Allocator allocator = Allocator::Persistent)
        : _storage(std::make_shared<Storage>())
    {
        _storage->Items.reserve(static_cast<std::size_t>(std::max(0, capacity)));
        _storage->Kind = allocator;
    }

    bool IsCreated() const { return _storage != nullptr && _storage->Kind != Allocator::None; }
    Allocator GetAllocator() const { return _storage ? _storage->Kind : Allocator::None; }
    int Count() const { return _storage ? static_cast<int>(_storage->Items.size()) : 0; }
    bool IsEmpty() const { return Count() == 0; }

    // True when value was not in the set yet.
    bool Add(const T& value)
    {
        if (!IsCreated())
        {
            Log::Error("[NativeHashSet] Add on a set that is not created or was disposed");
            return false;
        }
        return _storage->Items.insert(value).second;
    }
    // True when value was in the set.
    bool Remove(const T& value) { return _storage != nullptr && _storage->Items.erase(value) > 0; }
    bool Contains(const T& value) const { return _storage != nullptr && _storage->Items.contains(value); }
    // Empties the set but keeps its buckets, so refilling it allocates little.
    void Clear()
    {
        if (_storage)
            _storage->Items.clear();
    }

    const_iterator begin() const { return _storage ? _storage->Items.cbegin() : Empty().cbegin(); }
    const_iterator end() const { return _storage ? _storage->Items.cend() : Empty().cend(); }

    // Frees the storage for every copy. Disposing twice, or a never-created set, does nothing.
    void Dispose()
    {
        if (!_storage)
            return;
        std::unordered_set<T>().swap(_storage->Items);
        _storage->Kind = Allocator::None;
    }

private:
    struct Storage
    {
        std::unordered_set<T> Items;
        Allocator Kind = Allocator::None;
    };
    static const std::unordered_set<T>& Empty()
    {
        static const std::unordered_set<T> empty;
        return empty;
    }
    std::shared_ptr<Storage> _storage;
};

} // namespace Engine
