#pragma once
// Names where a draw goes: the current camera's target, or a render texture at a mip level and
// array slice. A plain value recorded into command buffers; main thread only.

#include <memory>

namespace Engine
{

class RenderTexture;

struct RenderTargetIdentifier
{
    enum class Kind
    {
        CameraTarget,
        Texture,
    };

    Kind TargetKind = Kind::CameraTarget;
    std::shared_ptr<RenderTexture> Texture;
    int MipLevel = 0;
    int Slice = 0;

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(std::shared_ptr<RenderTexture> texture, int mipLevel = 0, int slice = 0)
        : TargetKind(Kind::Texture), Texture(std::move(texture)), MipLevel(mipLevel), Slice(slice)
    {
    }
    static RenderTargetIdentifier CameraTarget() { return {}; }
};

} // namespace Engine
