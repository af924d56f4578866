#pragma once
// The pipeline feature of the colour-ID occlusion culling: adds ColorCullingRenderPass, at the point before
// rendering, to every camera the renderer draws. Added to the render pipeline when the game starts; owned by
// the pipeline; main thread only.

#include "Plugins/ColorCulling/ColorCullingRenderPass.h"
#include "Plugins/ColorCulling/ColorCullingSettings.h"

#include "engine/render/pipeline/RenderFeature.h"

#include <memory>

class ColorCullingRenderFeature final : public Engine::RenderFeature
{
public:
    static const int ColorTextureHash;
    static const int VisibilityBufferHash;
    static const int InstanceColorHash;
    static const int OffsetHash;
    static const int TextureSizeHash;

    explicit ColorCullingRenderFeature(ColorCullingSettings settings = {});

    void Create() override;
    void AddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData& data) override;

    ColorCullingSettings settings;
    ColorCullingRenderPass* Pass() const { return _colorCullingRenderPass.get(); }

private:
    std::unique_ptr<ColorCullingRenderPass> _colorCullingRenderPass;
};
