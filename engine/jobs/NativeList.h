#pragma once
// A growable list for job data. The owner creates it, hands value copies (which share the storage)
// or a ParallelWriter to jobs and disposes it once those jobs completed; after Dispose every copy reads
// as not created. Add, SetLength, SetCapacity and RemoveAtSwapBack: owner's thread, never while a job
// uses the list (they may move the storage). ParallelWriter::AddNoResize: from many jobs at once.

#include "engine/core/Log.h"
#include "engine/core/error/Assert.h"
#include "engine/jobs/Allocator.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace Engine
{

template <typename T> class NativeList
{
    static_assert(!std::is_same_v<T, bool>, "NativeList<bool> has no contiguous storage; use NativeList<char>");

    struct Storage
    {
        std::vector<T> Items; // size() is the capacity; [0, Length) are the elements
        std::atomic<int> Length{0};
        Allocator Kind = Allocator::None;
    };

public:
    // Appends from several jobs at once into the capacity the list already has; never grows it.
    // Valid while the list is neither resized nor disposed.
    class ParallelWriter
    {
    public:
        ParallelWriter() = default;
        // False (and nothing written) when the list is full or not created.
        bool AddNoResize(const T& value) const
        {
            if (_storage == nullptr)
                return false;
            const int capacity = static_cast<int>(_storage->Items.size());
            int index = _storage->Length.load(std::memory_order_relaxed);
            do
            {
                if (index >= capacity)
                    return false;
            } while (!_storage->Length.compare_exchange_weak(index, index + 1, std::memory_order_relaxed));
            _storage->Items[static_cast<std::size_t>(index)] = value;
            return true;
        }

    private:
        friend class NativeList;
        explicit ParallelWriter(Storage* storage) : _storage(storage) {}
        Storage* _storage = nullptr;
    };

    NativeList() = default;
    explicit NativeList(Allocator allocator) : NativeList(0, allocator) {}
    explicit NativeList(int initialCapacity, Allocator allocator = Allocator::Persistent)
        : _storage(std::make_shared<Storage>())
    {
        _storage->Items.resize(static_cast<std::size_t>(std::max(0, initialCapacity)));
        _storage->Kind = allocator;
    }

    bool IsCreated() const { return _storage != nullptr && _storage->Kind != Allocator::None; }
    Allocator GetAllocator() const { return _storage ? _storage->Kind : Allocator::None; }
    int Length() const { return _storage ? _storage->Length.load(std::memory_order_relaxed) : 0; }
    bool IsEmpty() const { return Length() == 0; }
    int Capacity() const { return _storage ? static_cast<int>(_storage->Items.size()) : 0; }

    T& operator[](int index) const
    {
        BIRDTOWN_ASSERT(index >= 0 && index < Length(), "Index out of range: check it against Length() first");
        return _storage->Items[static_cast<std::size_t>(index)];
    }
    std::span<T> AsSpan() const
    {
        return _storage ? std::span<T>(_storage->Items.data(), static_cast<std::size_t>(Length())) : std::span<T>();
    }
    T* begin() const { return AsSpan().data(); }
    T* end() const { return AsSpan().data() + Length(); }

    void Add(const T& value)
    {
        if (!CheckCreated("Add"))
            return;
        const int length = Length();
        Reserve(length + 1);
        _storage->Items[static_cast<std::size_t>(length)] = value;
        _storage->Length.store(length + 1, std::memory_order_relaxed);
    }
    void AddRange(std::span<const T> values)
    {
        if (!CheckCreated("AddRange"))
            return;
        const int length = Length();
        Reserve(length + static_cast<int>(values.size()));
        std::copy(values.begin(), values.end(), _storage->Items.begin() + length);
        _storage->Length.store(length + static_cast<int>(values.size()), std::memory_order_relaxed);
    }
    // Grows the capacity when needed. Elements kept from earlier use are not cleared.
    void SetLength(int length)
    {
        if (!CheckCreated("SetLength"))
            return;
        if (length < 0)
        {
            Log::Error("[NativeList] SetLength({}) is negative; the length stays {}", length, Length());
            return;
        }
        Reserve(length);
        _storage->Length.store(length, std::memory_order_relaxed);
    }
    // Never below the current length.
    void SetCapacity(int capacity)
    {
        if (!CheckCreated("SetCapacity"))
            return;
        _storage->Items.resize(static_cast<std::size_t>(std::max(capacity, Length())));
    }
    void Clear()
    {
        if (_storage)
            _storage->Length.store(0, std::memory_order_relaxed);
    }
    // Moves the last element into index; returns false when index is out of range.
    bool RemoveAtSwapBack(int index)
    {
        const int length = Length();
        if (index < 0 || index >= length)
        {
            Log::Error("[NativeList] RemoveAtSwapBack({}) outside a list of length {}", index, length);
            return false;
        }
        _storage->Items[static_cast<std::size_t>(index)] = _storage->Items[static_cast<std::size_t>(length - 1)];
        _storage->Length.store(length - 1, std::memory_order_relaxed);
        return true;
    }

    ParallelWriter AsParallelWriter() const { return ParallelWriter(IsCreated() ? _storage.get() : nullptr); }

    // Frees the storage for every copy. Disposing twice, or a never-created list, does nothing.
    void Dispose()
    {
        if (!_storage)
            return;
        std::vector<T>().swap(_storage->Items);
        _storage->Length.store(0, std::memory_order_relaxed);
        _storage->Kind = Allocator::None;
    }

private:
    bool CheckCreated(const char* operation) const
    {
        if (IsCreated())
            return true;
        Log::Error("[NativeList] {} on a list that is not created or was disposed", operation);
        return false;
    }
    void Reserve(int needed)
    {
        const std::size_t capacity = _storage->Items.size();
        if (static_cast<std::size_t>(needed) > capacity)
            _storage->Items.resize(std::max<std::size_t>(static_cast<std::size_t>(needed), capacity * 2));
    }

    std::shared_ptr<Storage> _storage;
};

} // namespace Engine
