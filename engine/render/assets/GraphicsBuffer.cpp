/*
 * Keeps the contents in a CPU shadow and, once a graphics context exists, in a GL buffer filled
 * from that shadow. Writes go to the shadow first, then to the live GL buffer or into a newly made
 * one. _generation ties the handle to its context, so a handle from a lost context is dropped and
 * the buffer rebuilt on demand. What the GPU writes is not copied back into the shadow.
 */
#include "engine/render/assets/GraphicsBuffer.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"

#include <algorithm>

namespace Engine
{

GraphicsBuffer::GraphicsBuffer(GraphicsBufferTarget target, int count, int stride, std::string name)
    : Object(std::move(name)), _target(target), _count(std::max(0, count)), _stride(std::max(1, stride))
{
    if (stride % 4 != 0 && (target == GraphicsBufferTarget::Structured || target == GraphicsBufferTarget::Raw))
        Log::Warning("[GraphicsBuffer] '{}': stride {} is not a multiple of 4", GetName(), stride);
    // Zero-filled, so a buffer that was never written uploads zeros.
    _shadow.assign(SizeInBytes(), 0);
}

GraphicsBuffer::~GraphicsBuffer()
{
    Release();
}

std::shared_ptr<GraphicsBuffer> GraphicsBuffer::WrapNative(uint32_t handle, GraphicsBufferTarget target, int count,
                                                           int stride, std::string name)
{
    auto buffer = std::make_shared<GraphicsBuffer>(target, count, stride, std::move(name));
    buffer->_handle = handle;
    // The handle counts only for the current context: once that is gone NativeHandle returns 0,
    // since a wrapped buffer is not rebuilt.
    buffer->_generation = GraphicsDevice::Current();
    buffer->_external = true;
    return buffer;
}

uint32_t GraphicsBuffer::NativeHandle()
{
    if (_released)
        return 0;
    if (_handle != 0 && GraphicsDevice::IsAlive(_generation))
        return _handle;
    // A handle from a dead context is forgotten, not destroyed, because its number may name
    // another buffer in the new one.
    _handle = 0;
    if (!GraphicsDevice::HasContext() || _external)
        return 0;
    uint32_t handle = RenderBackend::CreateBuffer();
    RenderBackend::AllocateBuffer(handle, std::max<size_t>(4, SizeInBytes()), _shadow.data(), BufferUsage::Dynamic);
    _handle = handle;
    _generation = GraphicsDevice::Current();
    return _handle;
}

bool GraphicsBuffer::SetBytes(std::span<const uint8_t> bytes, int destinationElement)
{
    if (_released)
    {
        Log::Error("[GraphicsBuffer] '{}' was released", GetName());
        return false;
    }
    // The clamp keeps a negative element from becoming a huge offset; the next test still refuses
    // it. With 10 elements of 16 bytes, 32 bytes at element 8 end at 160 and just fit.
    size_t offset = static_cast<size_t>(std::max(0, destinationElement)) * _stride;
    if (destinationElement < 0 || offset + bytes.size() > SizeInBytes())
    {
        Log::Error("[GraphicsBuffer] '{}': {} bytes at element {} do not fit {} elements of {} bytes", GetName(),
                   bytes.size(), destinationElement, _count, _stride);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), _shadow.begin() + static_cast<std::ptrdiff_t>(offset));
    // A newly made GL buffer takes the whole shadow, these bytes included, so only an existing one
    // needs the partial upload.
    if (_handle != 0 && GraphicsDevice::IsAlive(_generation))
    {
        RenderBackend::UpdateBuffer(_handle, offset, bytes.size(), bytes.data());
    }
    else
        NativeHandle();
    return true;
}

std::vector<uint8_t> GraphicsBuffer::GetBytes() const
{
    if (_released)
        return {};
    if (_handle == 0 || !GraphicsDevice::IsAlive(_generation) || SizeInBytes() == 0)
        return _shadow;
    std::vector<uint8_t> out(SizeInBytes());
    RenderBackend::ReadBuffer(_handle, 0, out);
    return out;
}

std::span<uint8_t> GraphicsBuffer::LockBufferForWrite(int start, int count)
{
    // _lockStart is -1 while unlocked, so it doubles as the lock flag.
    if (_released || _lockStart >= 0 || start < 0 || count < 0 || start + count > _count)
    {
        Log::Error("[GraphicsBuffer] '{}': cannot lock elements {}..{}", GetName(), start, start + count);
        return {};
    }
    _lockStart = start;
    _lock.assign(static_cast<size_t>(count) * _stride, 0);
    std::copy_n(_shadow.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(start) * _stride), _lock.size(),
                _lock.begin());
    return _lock;
}

void GraphicsBuffer::UnlockBufferAfterWrite(int writtenCount)
{
    if (_lockStart < 0)
    {
        Log::Error("[GraphicsBuffer] '{}' is not locked", GetName());
        return;
    }
    // With 10 elements locked at stride 16, a writtenCount of 4 uploads 64 bytes and one of 12 is
    // cut to 10.
    size_t bytes = static_cast<size_t>(std::clamp(writtenCount, 0, static_cast<int>(_lock.size() / _stride))) * _stride;
    int start = _lockStart;
    _lockStart = -1;
    SetBytes(std::span<const uint8_t>(_lock.data(), bytes), start);
    _lock.clear();
}

void GraphicsBuffer::Release()
{
    // A wrapped handle belongs to someone else, and one from a dead context no longer exists to
    // destroy.
    if (_handle != 0 && GraphicsDevice::IsAlive(_generation) && !_external)
        RenderBackend::DestroyBuffer(_handle);
    _handle = 0;
    _released = true;
    _shadow.clear();
    _shadow.shrink_to_fit();
}

} // namespace Engine
