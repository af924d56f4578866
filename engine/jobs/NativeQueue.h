#pragma once
// A first-in-first-out queue for job data. The owner creates it, hands value copies (which share the
// storage) to one job at a time and disposes it once that job completed. Not synchronised.

#include "engine/core/Log.h"
#include "engine/jobs/Allocator.h"

#include <deque>
#include <memory>

namespace Engine
{

template <typename T> class NativeQueue
{
public:
    NativeQueue() = default;
    explicit NativeQueue(Allocator allocator) : _storage(std::make_shared<Storage>()) { _storage->Kind = allocator; }

    bool IsCreated() const { return _storage != nullptr && _storage->Kind != Allocator::None; }
    Allocator GetAllocator() const { return _storage ? _storage->Kind : Allocator::None; }
    int Count() const { return _storage ? static_cast<int>(_storage->Items.size()) : 0; }
    bool IsEmpty() const { return Count() == 0; }

    void Enqueue(const T& value)
    {
        if (!IsCreated())
        {
            Log::Error("[NativeQueue] Enqueue on a queue that is not created or was disposed");
            return;
        }
        _storage->Items.push_back(value);
    }
    // False, and value untouched, when the queue is empty.
    bool TryDequeue(T& value)
    {
        if (IsEmpty())
            return false;
        value = std::move(_storage->Items.front());
        _storage->Items.pop_front();
        return true;
    }
    // T{} (with an error) when the queue is empty.
    T Dequeue()
    {
        T value{};
        if (!TryDequeue(value))
            Log::Error("[NativeQueue] Dequeue on an empty queue");
        return value;
    }
    void Clear()
    {
        if (_storage)
            _storage->Items.clear();
    }

    // Frees the storage for every copy. Disposing twice, or a never-created queue, does nothing.
    void Dispose()
    {
        if (!_storage)
            return;
        std::deque<T>().swap(_storage->Items);
        _storage->Kind = Allocator::None;
    }

private:
    struct Storage
    {
        std::deque<T> Items;
        Allocator Kind = Allocator::None;
    };
    std::shared_ptr<Storage> _storage;
};

} // namespace Engine
