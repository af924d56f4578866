/*
 * Holds the shader property ids shared with the pass, builds the pass in Create and queues it for
 * each camera the pipeline asks about. Whether a run really happens is decided later, in the
 * pass's Execute.
 */
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"

#include "engine/render/assets/Shader.h"

const int ColorCullingRenderFeature::ColorTextureHash = Engine::Shader::PropertyToID("_ColorTexture");
const int ColorCullingRenderFeature::VisibilityBufferHash = Engine::Shader::PropertyToID("_VisibilityBuffer");
const int ColorCullingRenderFeature::InstanceColorHash = Engine::Shader::PropertyToID("_InstanceColor");
const int ColorCullingRenderFeature::OffsetHash = Engine::Shader::PropertyToID("_Offset");
const int ColorCullingRenderFeature::TextureSizeHash = Engine::Shader::PropertyToID("_TextureSize");

ColorCullingRenderFeature::ColorCullingRenderFeature(ColorCullingSettings featureSettings)
    : Engine::RenderFeature("ColorCullingRenderFeature"), settings(std::move(featureSettings))
{
}

void ColorCullingRenderFeature::Create()
{
    // The pass copies the settings, so later changes to them take effect only when Create runs
    // again.
    _colorCullingRenderPass = std::make_unique<ColorCullingRenderPass>(settings);
}

void ColorCullingRenderFeature::AddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData&)
{
    if (_colorCullingRenderPass)
        queue.EnqueuePass(*_colorCullingRenderPass);
}
