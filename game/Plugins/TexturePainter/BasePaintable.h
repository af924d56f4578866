#pragma once
// A surface that can be painted at run time: it owns a paint render texture and records the draws of
// its own geometry with a painter's brush material into it (the brush shader decides which texels a
// stroke covers). Its id is fixed when it wakes; its texture exists from waking (createTextureOnAwake)
// or from first use of PaintTexture, and is released when it is destroyed. Main thread only: the
// painting pass calls Draw inside the main camera's rendering.

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class CommandBuffer;
class RenderContext;
class RenderTexture;
struct RenderingData;
} // namespace Engine

namespace Velmora::TexturePainter
{

class PaintingInstance;
class Painter;

class BasePaintable : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    // -1: the paint texture is a plain 2D texture; 0 or more: the slice of a texture array painted.
    virtual int RenderTextureArrayIndex() const { return -1; }
    // Records this surface's geometry drawn with `instance.PaintMaterial` into `commandBuffer`; the
    // paint texture is already the bound target.
    virtual void Draw(const PaintingInstance& instance, Engine::CommandBuffer& commandBuffer,
                      Engine::RenderContext& context, const Engine::RenderingData& renderingData) = 0;
    virtual void OnBeginDraw(Painter& /*painter*/) {}
    virtual void OnEndDraw(Painter& /*painter*/) {}

    // The paint texture, made through CreateRenderTexture on first use.
    const std::shared_ptr<Engine::RenderTexture>& PaintTexture();
    int32_t Id() const { return _id; }

    bool createTextureOnAwake = false;

protected:
    // Size and format belong to the concrete surface.
    virtual std::shared_ptr<Engine::RenderTexture> CreateRenderTexture() = 0;

    std::shared_ptr<Engine::RenderTexture> _renderTexture;

private:
    int32_t _id = 0;
};

} // namespace Velmora::TexturePainter
