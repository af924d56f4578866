/*
 * Copies GPU data into pack buffers and hands the bytes over once a fence shows the copy has
 * finished. A request checks its source, takes a state and a pack buffer, queues the copy and
 * joins `_pending` through Issue; a refused one joins the same list through Fail. Update or
 * WaitForCompletion then collects and converts the bytes, and Finish releases the GPU objects
 * before running the callback. The state is shared by the handles and the owner's list, while pack
 * buffers and unheld states are recycled. Every GPU name is tied to a device generation, so names
 * from a lost context are dropped instead of being used.
 */
#include "engine/render/AsyncGPUReadback.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Texture.h"
#include "engine/render/pipeline/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

enum class ReadbackPixels
{
    Raw,       // buffer bytes as they are
    Rgba8,     // 4 bytes per pixel
    Rgba8ToR8, // read RGBA8, keep red
    Rgba8ToA8, // read RGBA8, keep red as the alpha byte (Alpha8 is stored in red)
    FloatRgba, // 16 bytes per pixel
    FloatToHalf,
    FloatToR, // keep the red float
};

// Shared by the request handles and, until completion, by the owner's pending list. The defaults
// matter: a buffer request sets only Width and relies on Height 1 and Raw, and a refused one
// relies on the null fence and zero Pbo.
struct ReadbackState
{
    bool Done = false;
    bool Error = false;
    int Width = 0;
    int Height = 1;
    std::vector<uint8_t> Data;
    ReadbackCallback Callback;
    // While pending:
    uint64_t Generation = 0;
    uint32_t Pbo = 0;
    GpuFence* Fence = nullptr;
    // Bytes read from the GPU, which can be more than Data holds after conversion.
    size_t Size = 0;
    int64_t IssuedFrame = 0;
    ReadbackPixels Pixels = ReadbackPixels::Raw;
    // Lets WaitForCompletion take the state off the owner's list and give back its pack buffer. It
    // is cleared when the owner goes away, because handles can outlive it.
    AsyncGPUReadback* Owner = nullptr;
};

namespace
{
// Moves the exponent from bias 127 to bias 15 (hence 112) and cuts the mantissa from 23 bits to 10
// without rounding. For 1.0f the bits are 0x3f800000, so the exponent is 127 - 112 = 15 and the
// result is 0x3c00.
uint16_t ToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    uint32_t sign = (bits >> 16) & 0x8000u;
    int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xffu) - 112;
    uint32_t mantissa = bits & 0x7fffffu;
    // Magnitudes below 2^-14 would need a subnormal half; they become zero with the sign kept.
    if (exponent <= 0)
        return static_cast<uint16_t>(sign);
    // Magnitudes from 65536 up do not fit in a half and become infinity.
    if (exponent >= 31)
        return static_cast<uint16_t>(sign | 0x7c00u);
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13));
}

// Making a buffer asks the driver for a name, which waits for its thread, so a finished request's pack
// buffer goes back to its owner's spares for the next request of the same size.
constexpr size_t kSparePackBuffers = 8;
// Finished states kept for later requests, and the most bytes a kept one holds on to.
constexpr size_t kSpareStates = 8;
// With at most eight kept states, this bounds the idle byte storage at 2 MiB.
constexpr size_t kSpareStateBytes = 256 * 1024;

// Deletes the fence and recycles or destroys the pack buffer, but only while the context that made
// them lives. Null `spares` means the buffer is destroyed. Both fields are cleared in either case,
// so the state never names a released object.
void ReleaseGpu(ReadbackState& s, std::vector<PackBuffer>* spares)
{
    if (GraphicsDevice::IsAlive(s.Generation))
    {
        RenderBackend::DeleteFence(s.Fence);
        if (spares != nullptr && s.Pbo != 0 && spares->size() < kSparePackBuffers)
            spares->push_back({s.Pbo, s.Size, s.Generation});
        else
            RenderBackend::DestroyBuffer(s.Pbo);
    }
    s.Fence = nullptr;
    s.Pbo = 0;
}

// Reads the pack buffer into the request's bytes and converts them to its layout there: each converted
// pixel is no longer than the one read and starts no later, so a forward pass overwrites only what it has read.
bool Collect(ReadbackState& s)
{
    std::vector<uint8_t>& data = s.Data;
    data.resize(s.Size);
    // On failure the bytes are emptied and the caller turns the false result into a request error.
    if (!RenderBackend::ReadBuffer(s.Pbo, 0, data))
    {
        data.clear();
        return false;
    }
    uint8_t* bytes = data.data();
    size_t pixels = static_cast<size_t>(s.Width) * static_cast<size_t>(s.Height);
    switch (s.Pixels)
    {
    case ReadbackPixels::Raw:
    case ReadbackPixels::Rgba8:
    case ReadbackPixels::FloatRgba:
        break;
    case ReadbackPixels::Rgba8ToR8:
    case ReadbackPixels::Rgba8ToA8:
        // Pixel 3, for example, moves its red from byte 12 to byte 3.
        for (size_t i = 0; i < pixels; ++i)
            bytes[i] = bytes[i * 4];
        data.resize(pixels);
        break;
    case ReadbackPixels::FloatToHalf:
        // Runs over channels, four to a pixel: channel 5 is read at byte 20 and written at byte
        // 10. Going through locals keeps the overlap at channel 0 harmless.
        for (size_t i = 0; i < pixels * 4; ++i)
        {
            float f = 0.0f;
            std::memcpy(&f, bytes + i * 4, 4);
            uint16_t h = ToHalf(f);
            std::memcpy(bytes + i * 2, &h, 2);
        }
        data.resize(pixels * 8);
        break;
    case ReadbackPixels::FloatToR:
        // Pixel 0 is copied onto itself, an overlap memcpy does not allow, hence memmove.
        for (size_t i = 0; i < pixels; ++i)
            std::memmove(bytes + i * 4, bytes + i * 16, 4);
        data.resize(pixels * 4);
        break;
    }
    return true;
}

// Sets the result first, then releases the GPU objects, then calls back. The callback therefore
// sees a completed request, and a new request it makes can already reuse the pack buffer just
// given back.
void Finish(const std::shared_ptr<ReadbackState>& state, bool error, std::vector<PackBuffer>* spares)
{
    ReadbackState& s = *state;
    s.Error = error;
    s.Done = true;
    if (error)
        s.Data.clear();
    ReleaseGpu(s, spares);
    // Moved out so it runs once, and so a callback that captured its own request handle no longer
    // keeps the state alive through a cycle.
    ReadbackCallback callback = std::move(s.Callback);
    s.Callback = nullptr;
    if (callback)
    {
        AsyncGPUReadbackRequest request(state);
        callback(request);
    }
}
} // namespace

bool AsyncGPUReadbackRequest::Done() const
{
    // A handle without a state counts as done and failed, so code polling it does not wait for
    // ever.
    return !_state || _state->Done;
}

bool AsyncGPUReadbackRequest::HasError() const
{
    return !_state || _state->Error;
}

int AsyncGPUReadbackRequest::Width() const
{
    return _state ? _state->Width : 0;
}

int AsyncGPUReadbackRequest::Height() const
{
    return _state ? _state->Height : 0;
}

size_t AsyncGPUReadbackRequest::LayerDataSize() const
{
    return _state && _state->Done && !_state->Error ? _state->Data.size() : 0;
}

std::span<const uint8_t> AsyncGPUReadbackRequest::Bytes() const
{
    // The span points into the state's storage, so it stays usable only while some handle holds
    // the state.
    if (!_state || !_state->Done || _state->Error)
        return {};
    return _state->Data;
}

// Completes the request on the spot, even in the frame that issued it, and runs the callback
// before returning. A refused request has no fence and so ends as an error here.
void AsyncGPUReadbackRequest::WaitForCompletion()
{
    if (!_state || _state->Done)
        return;
    ReadbackState& s = *_state;
    bool ok = GraphicsDevice::IsAlive(s.Generation) && s.Fence != nullptr;
    if (ok)
    {
        // Collect runs only after the fence has signalled. Any other outcome of the limited wait
        // finishes the request with an error; it is not put back to be tried again.
        ok = RenderBackend::WaitFence(s.Fence, 5'000'000'000ull) == FenceStatus::Signalled && Collect(s);
    }
    std::vector<PackBuffer>* spares = nullptr;
    if (s.Owner != nullptr)
    {
        // Taken off the list before Finish, so an Update does not complete it a second time.
        std::erase_if(s.Owner->_pending, [&](const std::shared_ptr<ReadbackState>& p) { return p.get() == &s; });
        spares = &s.Owner->_spares;
    }
    auto keep = _state; // the owner's list may have held the last other reference
    Finish(keep, !ok, spares);
}

AsyncGPUReadback::AsyncGPUReadback(RenderContext& context, std::function<int64_t()> frameCounter)
    : _context(context), _frameCounter(std::move(frameCounter))
{
}

AsyncGPUReadback::~AsyncGPUReadback()
{
    // The list is moved out first, so a callback that touches `_pending` cannot disturb this loop.
    // Each open request ends with an error, and its pack buffer is destroyed, not kept.
    auto pending = std::move(_pending);
    for (auto& s : pending)
    {
        s->Owner = nullptr;
        Finish(s, true, nullptr);
    }
    for (const PackBuffer& spare : _spares)
        if (GraphicsDevice::IsAlive(spare.Generation))
            RenderBackend::DestroyBuffer(spare.Handle);
}

// Returns a spare of exactly this size from the current context, the latest one returned first, or
// else allocates a new buffer. The caller owns the handle until it is stored in a state or
// destroyed.
uint32_t AsyncGPUReadback::TakePackBuffer(size_t size)
{
    // Walking down from the end lets an entry be erased without shifting those still to be
    // visited.
    for (size_t i = _spares.size(); i-- > 0;)
    {
        PackBuffer spare = _spares[i];
        if (!GraphicsDevice::IsAlive(spare.Generation))
        {
            // Its context is gone, and the name with it.
            _spares.erase(_spares.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A spare of another live context stays in the list for later use there.
        if (spare.Size != size || spare.Generation != GraphicsDevice::Current())
            continue;
        _spares.erase(_spares.begin() + static_cast<std::ptrdiff_t>(i));
        return spare.Handle;
    }
    uint32_t handle = RenderBackend::CreateBuffer();
    RenderBackend::AllocateBuffer(handle, size, nullptr, BufferUsage::StreamRead);
    return handle;
}

std::shared_ptr<ReadbackState> AsyncGPUReadback::TakeState()
{
    if (_spareStates.empty())
        return std::make_shared<ReadbackState>();
    std::shared_ptr<ReadbackState> state = std::move(_spareStates.back());
    _spareStates.pop_back();
    // Only the byte storage survives the reset; every other field returns to its default, so no
    // error flag, size or pixel layout carries over to the next request.
    std::vector<uint8_t> data = std::move(state->Data);
    data.clear();
    *state = ReadbackState{};
    state->Data = std::move(data);
    return state;
}

// Queues a state that has Error set but is not Done and has no fence. Update recognises it by the
// flag and completes it without polling the GPU.
AsyncGPUReadbackRequest AsyncGPUReadback::Fail(ReadbackCallback callback, const char* why)
{
    Log::Warning("[AsyncGPUReadback] request refused: {}", why);
    std::shared_ptr<ReadbackState> state = TakeState();
    state->Callback = std::move(callback);
    state->Error = true;
    state->IssuedFrame = _frameCounter();
    state->Owner = this;
    // Reported in a later frame like any other completion.
    _pending.push_back(state);
    return AsyncGPUReadbackRequest(state);
}

// The copy must already be queued, because the fence only covers commands that came before it.
AsyncGPUReadbackRequest AsyncGPUReadback::Issue(std::shared_ptr<ReadbackState> state)
{
    state->Fence = RenderBackend::InsertFence();
    state->IssuedFrame = _frameCounter();
    state->Owner = this;
    state->Generation = GraphicsDevice::Current();
    _pending.push_back(state);
    return AsyncGPUReadbackRequest(state);
}

AsyncGPUReadbackRequest AsyncGPUReadback::Request(const std::shared_ptr<GraphicsBuffer>& buffer,
                                                  ReadbackCallback callback)
{
    // A missing buffer passes size 0 on; the other overload checks for the missing buffer before
    // the range, so the warning names the right cause.
    size_t size = buffer ? buffer->SizeInBytes() : 0;
    return Request(buffer, size, 0, std::move(callback));
}

AsyncGPUReadbackRequest AsyncGPUReadback::Request(const std::shared_ptr<GraphicsBuffer>& buffer, size_t size,
                                                  size_t offset, ReadbackCallback callback)
{
    if (!GraphicsDevice::HasContext())
        return Fail(std::move(callback), "no graphics context");
    if (!buffer || !buffer->IsValid())
        return Fail(std::move(callback), "the buffer is missing or released");
    if (size == 0 || offset + size > buffer->SizeInBytes())
        return Fail(std::move(callback), "the range lies outside the buffer");
    uint32_t source = buffer->NativeHandle();
    if (source == 0)
        return Fail(std::move(callback), "the buffer has no GPU storage");
    std::shared_ptr<ReadbackState> state = TakeState();
    state->Callback = std::move(callback);
    state->Width = static_cast<int>(size);
    state->Size = size;
    state->Pbo = TakePackBuffer(size);
    RenderBackend::CopyBuffer(source, offset, state->Pbo, 0, size);
    return Issue(std::move(state));
}

AsyncGPUReadbackRequest AsyncGPUReadback::Request(const std::shared_ptr<Texture>& texture, int mipLevel,
                                                  ReadbackCallback callback)
{
    if (!texture)
        return Fail(std::move(callback), "the texture is missing");
    // Each level halves the size, down to 1: a width of 256 gives 32 at mip 3, a width of 4 gives
    // 1. A negative level is clamped just for the shift; RequestRegion still refuses it.
    int w = std::max(1, texture->Width() >> std::max(0, mipLevel));
    int h = std::max(1, texture->Height() >> std::max(0, mipLevel));
    auto request = RequestRegion(texture, mipLevel, 0, w, 0, h, 0, std::move(callback));
    return request;
}

AsyncGPUReadbackRequest AsyncGPUReadback::RequestRegion(const std::shared_ptr<Texture>& texture, int mipLevel, int x,
                                                        int width, int y, int height, int slice,
                                                        ReadbackCallback callback)
{
    if (!GraphicsDevice::HasContext())
        return Fail(std::move(callback), "no graphics context");
    if (!texture)
        return Fail(std::move(callback), "the texture is missing");
    // Has to come before the shifts below, which need a level in range.
    if (mipLevel < 0 || mipLevel >= texture->MipCount())
        return Fail(std::move(callback), "no such mip level");
    int mipW = std::max(1, texture->Width() >> mipLevel);
    int mipH = std::max(1, texture->Height() >> mipLevel);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > mipW || y + height > mipH)
        return Fail(std::move(callback), "the region lies outside the texture");
    auto* rt = dynamic_cast<RenderTexture*>(texture.get());
    if (rt != nullptr && !rt->HasColor())
        return Fail(std::move(callback), "depth-only targets cannot be read back");
    uint32_t fbo = _context.FramebufferFor(*texture, mipLevel, slice);
    if (fbo == 0)
        return Fail(std::move(callback), "the texture cannot be read");
    std::shared_ptr<ReadbackState> state = TakeState();
    state->Callback = std::move(callback);
    state->Width = width;
    state->Height = height;
    TextureFormat format = texture->Format();
    bool floats = format == TextureFormat::RGBAHalf || format == TextureFormat::RGBAFloat ||
                  format == TextureFormat::RFloat || format == TextureFormat::R11G11B10Float;
    // Request asks for exactly this shape, and only it is converted to the texture's own layout.
    // Any other region stays RGBA.
    bool wholeMip = x == 0 && y == 0 && width == mipW && height == mipH && slice == 0;
    if (floats)
        state->Pixels = !wholeMip                           ? ReadbackPixels::FloatRgba
                        : format == TextureFormat::RGBAHalf ? ReadbackPixels::FloatToHalf
                        : format == TextureFormat::RFloat   ? ReadbackPixels::FloatToR
                                                            : ReadbackPixels::FloatRgba;
    else
        state->Pixels = !wholeMip                         ? ReadbackPixels::Rgba8
                        : format == TextureFormat::R8     ? ReadbackPixels::Rgba8ToR8
                        : format == TextureFormat::Alpha8 ? ReadbackPixels::Rgba8ToA8
                                                          : ReadbackPixels::Rgba8;
    // Sized for what the GPU writes, before conversion. A whole 64 x 64 RGBAHalf mip reads 65536
    // bytes and delivers 32768.
    state->Size = static_cast<size_t>(width) * static_cast<size_t>(height) * (floats ? 16 : 4);
    state->Pbo = TakePackBuffer(state->Size);
    if (!RenderBackend::ReadPixelsToBuffer(fbo, x, y, width, height, floats, state->Pbo))
    {
        // Fail builds a state of its own, so this one is dropped and its pack buffer must be
        // released here.
        RenderBackend::DestroyBuffer(state->Pbo);
        state->Pbo = 0;
        return Fail(std::move(state->Callback), "GL refused to read the texture");
    }
    return Issue(std::move(state));
}

// Works in two passes: the first moves finished requests from `_pending` to `ready`, the second
// runs their callbacks, which may change `_pending`.
void AsyncGPUReadback::Update()
{
    int64_t frame = _frameCounter();
    // Taken from the member and given back at the end, so a callback that runs Update again gets its own list.
    std::vector<std::shared_ptr<ReadbackState>> ready = std::move(_ready);
    ready.clear();
    for (auto it = _pending.begin(); it != _pending.end();)
    {
        ReadbackState& s = **it;
        // A request made in frame 10 is looked at from frame 11 on, even if its copy is already
        // finished.
        if (s.IssuedFrame >= frame)
        {
            ++it;
            continue;
        }
        bool complete = false;
        bool error = s.Error;
        if (!error)
        {
            // The fence and pack buffer went with their context, so the bytes can no longer be
            // fetched.
            if (!GraphicsDevice::IsAlive(s.Generation))
            {
                error = true;
                complete = true;
            }
            else
            {
                // A zero time-out only polls. A fence that has neither signalled nor failed leaves
                // the request pending for the next Update.
                FenceStatus status = RenderBackend::WaitFence(s.Fence, 0);
                if (status == FenceStatus::Signalled)
                {
                    complete = true;
                    error = !Collect(s);
                }
                else if (status == FenceStatus::Failed)
                {
                    complete = true;
                    error = true;
                }
            }
        }
        else
            complete = true;
        if (!complete)
        {
            ++it;
            continue;
        }
        s.Error = error;
        ready.push_back(*it);
        it = _pending.erase(it);
    }
    // Callbacks run after the list is settled: they may issue new requests.
    for (auto& s : ready)
    {
        s->Owner = nullptr;
        Finish(s, s->Error, &_spares);
        // Kept only when no handle holds it: a held request keeps its bytes.
        if (s.use_count() == 1 && _spareStates.size() < kSpareStates)
        {
            if (s->Data.capacity() > kSpareStateBytes)
                s->Data = {};
            _spareStates.push_back(std::move(s));
        }
    }
    ready.clear();
    _ready = std::move(ready);
}

} // namespace Engine
