#pragma once
// The second half of a colour-ID culling run, after a camera has drawn its frame: has
// ColorCullingRenderPass count the slot colours on the surface it drew before the camera's draws
// and ask for the read-back of the marks. Owned by ColorCullingRenderFeature; main thread, inside
// the renderer's frame.

#include "engine/render/pipeline/RenderPass.h"

class ColorCullingRenderPass;

class ColorCullingCountPass final : public Engine::RenderPass
{
public:
    explicit ColorCullingCountPass(ColorCullingRenderPass& runs);

    void Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData) override;

private:
    ColorCullingRenderPass& _runs;
};
