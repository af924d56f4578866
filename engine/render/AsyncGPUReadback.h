#pragma once
// Reads GPU buffers and textures back without stalling: the copy goes into a pixel-pack buffer
// behind a fence, and the request completes on the main thread at the start of a later rendered
// frame (never the frame it was made in), calling its callback with the bytes or with HasError()
// set (source released or invalid, no context, GL failure, renderer shut down). A finished request's
// state that no handle holds any more is kept, with its byte storage, for a later request.
// Owned by the RenderSystem; main thread only.

#include "engine/render/pipeline/CommandBuffer.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{

class GraphicsBuffer;
class Texture;
class RenderContext;

struct ReadbackState;

// A pack buffer a finished request gave back, kept for the next request of its size.
struct PackBuffer
{
    uint32_t Handle = 0;
    size_t Size = 0;
    uint64_t Generation = 0;
};

// A handle on one read-back; copies share the request.
class AsyncGPUReadbackRequest
{
public:
    AsyncGPUReadbackRequest() = default;
    explicit AsyncGPUReadbackRequest(std::shared_ptr<ReadbackState> state) : _state(std::move(state)) {}

    bool Done() const;
    bool HasError() const;
    // Texture read-backs: size of the region; buffers: bytes x 1 x 1.
    int Width() const;
    int Height() const;
    int LayerCount() const { return 1; }
    size_t LayerDataSize() const;
    // Valid once Done() without error; empty otherwise.
    std::span<const uint8_t> Bytes() const;
    template <typename T> std::vector<T> GetData() const
    {
        std::vector<T> out;
        GetData(out);
        return out;
    }
    // The same into `out`, reusing its storage.
    template <typename T> void GetData(std::vector<T>& out) const
    {
        std::span<const uint8_t> bytes = Bytes();
        out.resize(bytes.size() / sizeof(T));
        // An empty request may hold no storage at all, and memcpy must not see its null pointer.
        if (!out.empty())
            std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    }
    // Blocks until the GPU finished the copy and completes the request now.
    void WaitForCompletion();

private:
    std::shared_ptr<ReadbackState> _state;
};

class AsyncGPUReadback
{
public:
    // `frameCounter` gives the number of the frame being run (the frame loop's count).
    AsyncGPUReadback(RenderContext& context, std::function<int64_t()> frameCounter);
    ~AsyncGPUReadback();
    AsyncGPUReadback(const AsyncGPUReadback&) = delete;
    AsyncGPUReadback& operator=(const AsyncGPUReadback&) = delete;

    // The whole buffer, or `size` bytes from `offset`.
    AsyncGPUReadbackRequest Request(const std::shared_ptr<GraphicsBuffer>& buffer, ReadbackCallback callback = {});
    AsyncGPUReadbackRequest Request(const std::shared_ptr<GraphicsBuffer>& buffer, size_t size, size_t offset,
                                    ReadbackCallback callback = {});
    // Mip `mipLevel` of a texture in its own format (8-bit formats, RGBAHalf, RGBAFloat, RFloat).
    AsyncGPUReadbackRequest Request(const std::shared_ptr<Texture>& texture, int mipLevel = 0,
                                    ReadbackCallback callback = {});
    // A region of one slice as RGBA: 8-bit channels for 8-bit formats, 32-bit floats for float formats.
    AsyncGPUReadbackRequest RequestRegion(const std::shared_ptr<Texture>& texture, int mipLevel, int x, int width,
                                          int y, int height, int slice, ReadbackCallback callback = {});

    // Completes requests made in earlier frames whose copies are finished. Called by the
    // renderer at the start of every frame's rendering.
    void Update();
    // Requests not yet completed.
    size_t PendingCount() const { return _pending.size(); }

private:
    friend class AsyncGPUReadbackRequest;
    AsyncGPUReadbackRequest Fail(ReadbackCallback callback, const char* why);
    AsyncGPUReadbackRequest Issue(std::shared_ptr<ReadbackState> state);
    uint32_t TakePackBuffer(size_t size);
    // A fresh state, a kept one when there is one.
    std::shared_ptr<ReadbackState> TakeState();

    RenderContext& _context;
    std::function<int64_t()> _frameCounter;
    std::vector<std::shared_ptr<ReadbackState>> _pending;
    std::vector<PackBuffer> _spares;
    // Finished states no handle holds, for later requests.
    std::vector<std::shared_ptr<ReadbackState>> _spareStates;
    // The requests one Update completes; kept between frames for its storage.
    std::vector<std::shared_ptr<ReadbackState>> _ready;
};

} // namespace Engine
