#pragma once
// A texture the renderer draws into: a colour texture (or none, for depth only), an optional
// depth/stencil buffer (or, depth only, a depth texture shaders compare against), one framebuffer per mip level and
// array slice. Created on first use or by Create(); Release() frees the GPU side and keeps the description. Temporary
// targets come from a small pool (GetTemporary / ReleaseTemporary). Main thread only.

#include "engine/render/assets/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Engine
{

struct RenderTextureDescriptor
{
    int Width = 256;
    int Height = 256;
    // No value: depth only.
    std::optional<TextureFormat> ColorFormat = TextureFormat::RGBA32;
    int DepthBits = 24;   // 0, 16, 24 or 32 (32 is a float depth)
    bool Stencil = false; // 8 stencil bits with 24 depth bits
    // Depth only: the depth is a texture shaders read with a depth comparison (shadow maps).
    bool DepthTexture = false;
    TextureDimension Dimension = TextureDimension::Tex2D;
    int VolumeDepth = 1; // array slices for Tex2DArray
    bool UseMipMap = false;
    int MsaaSamples = 1; // kept for callers; targets are single-sampled

    friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;
};

class RenderTexture : public Texture
{
public:
    explicit RenderTexture(const RenderTextureDescriptor& descriptor, std::string name = "RenderTexture");
    RenderTexture(int width, int height, int depthBits, TextureFormat format = TextureFormat::RGBA32,
                  std::string name = "RenderTexture");
    ~RenderTexture() override;

    const RenderTextureDescriptor& Descriptor() const { return _descriptor; }
    // Makes the GPU side; false (logged) when the framebuffer is incomplete or there is no context.
    bool Create();
    bool IsCreated() const;
    void Release();
    // Changes size; the GPU side is made again on next use.
    void Resize(int width, int height);

    bool HasColor() const { return _descriptor.ColorFormat.has_value(); }
    bool IsDepthTexture() const { return !HasColor() && _descriptor.DepthTexture && _descriptor.DepthBits > 0; }
    int DepthBits() const { return _descriptor.DepthBits; }
    int VolumeDepth() const { return _descriptor.VolumeDepth; }

    uint32_t NativeHandle() override;
    // The framebuffer for drawing into one mip level and slice; 0 when it cannot be made.
    uint32_t Framebuffer(int mipLevel = 0, int slice = 0);
    void GenerateMips();

    // A pooled target with that description; hand it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor);
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       TextureFormat format = TextureFormat::RGBA32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Frees pooled targets not used for `frames` pool ticks; called by the renderer each frame.
    static void TickTemporaryPool(int frames = 8);
    static void ClearTemporaryPool();

private:
    void DestroyGpu();

    RenderTextureDescriptor _descriptor;
    uint32_t _depthBuffer = 0;
    std::map<std::pair<int, int>, uint32_t> _framebuffers;
    bool _created = false;
};

} // namespace Engine
