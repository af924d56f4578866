/*
 * Forwards its turn after rendering to the ColorCullingRenderPass it was given, which must outlive
 * it because just a reference is kept.
 */
#include "Plugins/ColorCulling/ColorCullingCountPass.h"

#include "Plugins/ColorCulling/ColorCullingRenderPass.h"

ColorCullingCountPass::ColorCullingCountPass(ColorCullingRenderPass& runs)
    : Engine::RenderPass(Engine::RenderPassEvent::AfterRendering, "ColorCullingCountPass"), _runs(runs)
{
}

void ColorCullingCountPass::Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData)
{
    _runs.CountPendingRun(context, renderingData);
}
