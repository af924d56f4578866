/*
 * Builds one FovPass from the settings and queues that same pass for each camera.
 */
#include "engine/render/pipeline/CustomFovFeature.h"

#include <algorithm>

namespace Engine
{

CustomFovFeature::CustomFovFeature(const RenderPipeline& pipeline, FovSettings fovSettings)
    : RenderFeature("CustomFovFeature"), settings(fovSettings), _pipeline(pipeline)
{
}

void CustomFovFeature::Create()
{
    // FovPass divides by tan(fov / 2), which is zero at 0 degrees: 0 becomes 1, 200 becomes 179.
    pass = std::make_unique<FovPass>(_pipeline, std::clamp(settings.overrideFov, 1.0f, 179.0f));
}

void CustomFovFeature::AddRenderPasses(RenderPassQueue& queue, const RenderingData& /*data*/)
{
    if (pass)
        queue.EnqueuePass(*pass);
}

} // namespace Engine
