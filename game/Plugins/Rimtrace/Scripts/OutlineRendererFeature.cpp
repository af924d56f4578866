/*
 * Hooks outlines into the render pipeline: it makes sure the manager exists, then on each call
 * retires finished fades and queues its one pass.
 */
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"

#include "Plugins/Rimtrace/Scripts/OutlineRenderingManager.h"

#include "engine/runtime/Runtime.h"

namespace Velmora::Rimtrace
{

OutlineRendererFeature::OutlineRendererFeature(Engine::Runtime& runtime)
    : Engine::RenderFeature("OutlineRendererFeature"), _runtime(runtime)
{
}

void OutlineRendererFeature::Create()
{
    OutlineRenderingManager::Instance();
}

void OutlineRendererFeature::AddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData&)
{
    // Done before the pass is queued, so a component whose fade has ended is not drawn again.
    OutlineRenderingManager::Instance().ProcessAnimatedOutlinesRemove(_runtime.GetTime().GameTime());
    _outlinePass.RenderOnAllCameras = renderOnAllCameras;
    queue.EnqueuePass(_outlinePass);
}

} // namespace Velmora::Rimtrace
