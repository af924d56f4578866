/*
 * Manages render targets whose GPU side comes and goes while the description stays. NativeHandle()
 * and Framebuffer() call Create() when nothing is live, so a target appears on first use and again
 * after Release(), Resize() or the loss of its context. The generation stored by Create() tells
 * whether the GPU names still mean anything. Temporary targets sit in one static list that shares
 * ownership with the callers and ages with each TickTemporaryPool().
 */
#include "engine/render/assets/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
struct PoolEntry
{
    std::shared_ptr<RenderTexture> Texture;
    bool InUse = false;
    int IdleTicks = 0;
};

std::vector<PoolEntry>& Pool()
{
    static std::vector<PoolEntry> pool;
    return pool;
}
} // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor, std::string name)
    : Texture(std::move(name), std::max(1, descriptor.Width), std::max(1, descriptor.Height),
              descriptor.ColorFormat.value_or(TextureFormat::RGBA32)),
      _descriptor(descriptor)
{
    _descriptor.Width = _width;
    _descriptor.Height = _height;
    _descriptor.VolumeDepth = std::max(1, descriptor.VolumeDepth);
    _dimension =
        descriptor.Dimension == TextureDimension::Tex2DArray ? TextureDimension::Tex2DArray : TextureDimension::Tex2D;
    _depth = _descriptor.VolumeDepth;
    // A full chain down to 1x1: 256x64 gives 1 + floor(log2(256)) = 9 levels, and 300x200 gives 9
    // as well.
    if (descriptor.UseMipMap)
        _mipCount = 1 + static_cast<int>(std::floor(std::log2(static_cast<float>(std::max(_width, _height)))));
    _wrap = TextureWrapMode::Clamp;
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format, std::string name)
    : RenderTexture(RenderTextureDescriptor{width, height, format, depthBits}, std::move(name))
{
}

RenderTexture::~RenderTexture()
{
    DestroyGpu();
}

bool RenderTexture::IsCreated() const
{
    return _created && GraphicsDevice::IsAlive(_generation);
}

bool RenderTexture::Create()
{
    if (IsCreated())
        return true;
    // At this point the target was never made, was destroyed, or belongs to a dead context. In the
    // last case the old names could belong to other objects in the new context, so they are
    // forgotten, not deleted.
    _created = false;
    _framebuffers.clear();
    _depthBuffer = 0;
    _handle = 0;
    if (!GraphicsDevice::HasContext())
        return false;
    _generation = GraphicsDevice::Current();
    if (HasColor())
    {
        EnsureHandle();
        RenderBackend::AllocateTextureStorage(_handle, _dimension, _format, _width, _height, _depth, _mipCount);
        _samplingDirty = true;
        ApplySampling();
    }
    // A depth texture can use _handle because it exists only without colour; otherwise depth goes
    // into a separate buffer or is left out.
    if (IsDepthTexture())
    {
        EnsureHandle();
        RenderBackend::AllocateDepthTexture(_handle, _width, _height, _descriptor.DepthBits);
        _samplingDirty = true;
        ApplySampling();
    }
    else if (_descriptor.DepthBits > 0 || _descriptor.Stencil)
    {
        _depthBuffer = RenderBackend::CreateDepthBuffer(_width, _height, _descriptor.DepthBits, _descriptor.Stencil);
    }
    // Set before the framebuffer is made: Framebuffer() checks IsCreated() and would call Create()
    // again without end. Making mip 0, slice 0 now shows at once whether the attachments work
    // together.
    _created = true;
    if (Framebuffer(0, 0) == 0)
    {
        DestroyGpu();
        return false;
    }
    return true;
}

void RenderTexture::DestroyGpu()
{
    // Framebuffers and depth buffer are freed only while their context lives; the fields are reset
    // either way, so the next use starts from Create().
    if (GraphicsDevice::IsAlive(_generation))
    {
        for (auto& [key, fbo] : _framebuffers)
            RenderBackend::DestroyFramebuffer(fbo);
        RenderBackend::DestroyDepthBuffer(_depthBuffer);
    }
    _framebuffers.clear();
    _depthBuffer = 0;
    ReleaseHandle();
    _created = false;
}

void RenderTexture::Release()
{
    DestroyGpu();
}

void RenderTexture::Resize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _width && height == _height)
        return;
    // Handles and framebuffers fetched earlier are gone after this, so callers must ask for them
    // again.
    DestroyGpu();
    _width = _descriptor.Width = width;
    _height = _descriptor.Height = height;
}

uint32_t RenderTexture::NativeHandle()
{
    if (!IsCreated() && !Create())
        return 0;
    ApplySampling();
    return _handle;
}

uint32_t RenderTexture::Framebuffer(int mipLevel, int slice)
{
    if (!IsCreated() && !Create())
        return 0;
    // Out-of-range requests are clamped, not refused: with 9 levels, level 12 means level 8.
    // Clamping before the lookup keeps one cache entry per real target.
    mipLevel = std::clamp(mipLevel, 0, _mipCount - 1);
    slice = std::clamp(slice, 0, _depth - 1);
    auto key = std::make_pair(mipLevel, slice);
    if (auto it = _framebuffers.find(key); it != _framebuffers.end())
        return it->second;
    FramebufferAttachments attachments;
    if (HasColor())
    {
        attachments.Color = _handle;
        attachments.ColorDimension = _dimension;
        attachments.MipLevel = mipLevel;
        attachments.Slice = slice;
    }
    // The depth buffer has the size of mip 0; deeper mips draw without depth.
    if (mipLevel == 0 && IsDepthTexture())
    {
        attachments.Depth = _handle;
        attachments.DepthIsTexture = true;
    }
    else if (mipLevel == 0)
    {
        attachments.Depth = _depthBuffer;
        attachments.DepthHasStencil = _descriptor.Stencil;
    }
    uint32_t status = 0;
    uint32_t fbo = RenderBackend::CreateFramebuffer(attachments, status);
    if (fbo == 0)
    {
        Log::Error("[RenderTexture] '{}' ({}x{}) cannot be drawn into (status 0x{:x})", GetName(), _width, _height,
                   status);
        return 0;
    }
    _framebuffers[key] = fbo;
    return fbo;
}

void RenderTexture::GenerateMips()
{
    if (_mipCount > 1 && HasColor() && NativeHandle() != 0)
    {
        RenderBackend::GenerateMips(_handle, _dimension);
    }
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor)
{
    for (PoolEntry& entry : Pool())
        if (!entry.InUse && entry.Texture->Descriptor() == descriptor)
        {
            // A reused target still holds what its last user drew, so callers must clear or
            // overwrite it.
            entry.InUse = true;
            entry.IdleTicks = 0;
            return entry.Texture;
        }
    auto texture = std::make_shared<RenderTexture>(descriptor, "TempBuffer");
    Pool().push_back({texture, true, 0});
    return texture;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, TextureFormat format)
{
    return GetTemporary(RenderTextureDescriptor{width, height, format, depthBits});
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
    // Matched by pointer; a texture that did not come from the pool is ignored.
    for (PoolEntry& entry : Pool())
        if (entry.Texture == texture)
        {
            entry.InUse = false;
            entry.IdleTicks = 0;
            return;
        }
}

void RenderTexture::TickTemporaryPool(int frames)
{
    auto& pool = Pool();
    for (PoolEntry& entry : pool)
        if (!entry.InUse)
            ++entry.IdleTicks;
    // Ticks are counted first and then compared with >, so with 8 frames a released target
    // survives 8 ticks and goes on the ninth. The texture itself is freed only when no one else
    // holds it.
    std::erase_if(pool, [&](const PoolEntry& e) { return !e.InUse && e.IdleTicks > frames; });
}

void RenderTexture::ClearTemporaryPool()
{
    // Entries in use go too; their callers keep those textures alive, and a later
    // ReleaseTemporary() finds nothing to do.
    Pool().clear();
}

} // namespace Engine
