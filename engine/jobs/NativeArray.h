#pragma once
// A fixed-length buffer for job data. The owner creates it, hands value copies to jobs (a copy is a
// view of the same storage, like a span) and disposes it once those jobs completed; after Dispose
// every copy reads as not created. Not synchronised: jobs must write disjoint elements.

#include "engine/core/error/Assert.h"
#include "engine/jobs/Allocator.h"

#include <algorithm>
#include <memory>
#include <span>

namespace Engine
{

template <typename T> class NativeArray
{
public:
    NativeArray() = default;
    // length elements, value-initialised (zero for plain data). A negative length makes an empty array.
    explicit NativeArray(int length, Allocator allocator = Allocator::Persistent) : _buffer(std::make_shared<Buffer>())
    {
        _buffer->Length = std::max(0, length);
        _buffer->Data = std::make_unique<T[]>(static_cast<std::size_t>(_buffer->Length));
        _buffer->Kind = allocator;
    }
    // A copy of source.
    explicit NativeArray(std::span<const T> source, Allocator allocator = Allocator::Persistent)
        : NativeArray(static_cast<int>(source.size()), allocator)
    {
        std::copy(source.begin(), source.end(), _buffer->Data.get());
    }

    bool IsCreated() const { return _buffer != nullptr && _buffer->Kind != Allocator::None; }
    int Length() const { return _buffer ? _buffer->Length : 0; }
    Allocator GetAllocator() const { return _buffer ? _buffer->Kind : Allocator::None; }

    // Unchecked in release builds, like any raw buffer in a hot job loop.
    T& operator[](int index) const
    {
        BIRDTOWN_ASSERT(index >= 0 && index < Length(), "Index out of range: check it against Length() first");
        return _buffer->Data[index];
    }
    std::span<T> AsSpan() const
    {
        return _buffer ? std::span<T>(_buffer->Data.get(), static_cast<std::size_t>(_buffer->Length)) : std::span<T>();
    }
    T* begin() const { return AsSpan().data(); }
    T* end() const { return AsSpan().data() + Length(); }

    // Frees the storage for every copy. Disposing twice, or a never-created array, does nothing.
    void Dispose()
    {
        if (!_buffer)
            return;
        _buffer->Data.reset();
        _buffer->Length = 0;
        _buffer->Kind = Allocator::None;
    }

private:
    struct Buffer
    {
        std::unique_ptr<T[]> Data;
        int Length = 0;
        Allocator Kind = Allocator::None;
    };
    std::shared_ptr<Buffer> _buffer;
};

} // namespace Engine
