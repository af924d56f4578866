#pragma once
// A GPU buffer of `count` elements of `stride` bytes: structured (shader storage) buffers for
// compute and instancing, raw 4-byte-word buffers, and the vertex/index buffers skinning writes.
// SetData uploads at once (or when a context appears); GetData reads back synchronously (prefer
// AsyncGPUReadback in frame code). Owned through shared_ptr; main thread only.

#include "engine/core/Object.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{

enum class GraphicsBufferTarget : uint32_t
{
    Structured = 1u << 0,
    Raw = 1u << 1,
    Vertex = 1u << 2,
    Index = 1u << 3,
    Constant = 1u << 4,
    CopySource = 1u << 5,
    CopyDestination = 1u << 6,
    // Arguments of indirect draws: five 32-bit words per draw (index count, instances, first index,
    // base vertex, 0).
    IndirectArguments = 1u << 7,
};

class GraphicsBuffer : public Object
{
public:
    GraphicsBuffer(GraphicsBufferTarget target, int count, int stride, std::string name = "GraphicsBuffer");
    ~GraphicsBuffer() override;

    // A view of a GL buffer someone else owns (a mesh's vertex stream): shaders read and write it,
    // SetData uploads into it, Release only forgets it.
    static std::shared_ptr<GraphicsBuffer> WrapNative(uint32_t handle, GraphicsBufferTarget target, int count,
                                                      int stride, std::string name = "GraphicsBuffer");

    int Count() const { return _count; }
    int Stride() const { return _stride; }
    size_t SizeInBytes() const { return static_cast<size_t>(_count) * static_cast<size_t>(_stride); }
    GraphicsBufferTarget Target() const { return _target; }
    bool IsValid() const { return !_released; }

    // Writes whole elements starting at element `destinationElement`; data beyond the end is
    // refused with a log line.
    bool SetBytes(std::span<const uint8_t> bytes, int destinationElement = 0);
    template <typename T> bool SetData(std::span<const T> data, int destinationElement = 0)
    {
        return SetBytes({reinterpret_cast<const uint8_t*>(data.data()), data.size_bytes()}, destinationElement);
    }
    template <typename T> bool SetData(const std::vector<T>& data, int destinationElement = 0)
    {
        return SetData(std::span<const T>(data), destinationElement);
    }
    // Synchronous read of the whole buffer (stalls the GPU).
    std::vector<uint8_t> GetBytes() const;
    template <typename T> std::vector<T> GetData() const
    {
        std::vector<uint8_t> bytes = GetBytes();
        std::vector<T> out(bytes.size() / sizeof(T));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
        return out;
    }

    // A writable window of `count` elements from `start`; UnlockBufferAfterWrite uploads the
    // first `writtenCount` of them. One lock at a time.
    std::span<uint8_t> LockBufferForWrite(int start, int count);
    void UnlockBufferAfterWrite(int writtenCount);

    // Frees the GPU side; the buffer is no longer usable (read-backs of it fail).
    void Release();

    // The GL buffer, made on demand; 0 without a context or after Release.
    uint32_t NativeHandle();

private:
    GraphicsBufferTarget _target;
    int _count;
    int _stride;
    std::vector<uint8_t> _shadow; // the CPU copy, uploaded when the GL buffer is made
    std::vector<uint8_t> _lock;
    int _lockStart = -1;
    uint32_t _handle = 0;
    uint64_t _generation = 0;
    bool _released = false;
    bool _external = false;
};

} // namespace Engine
