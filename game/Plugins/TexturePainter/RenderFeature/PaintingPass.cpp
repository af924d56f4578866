/*
 * Walks the registry's map and records the draws of each paintable into one command buffer, which
 * is submitted at the end. The map is shared with the feature, so registrations added or removed
 * between frames are seen by the next Execute without being passed on. Entries whose surface has
 * been destroyed are dropped on the way.
 */
#include "Plugins/TexturePainter/RenderFeature/PaintingPass.h"

#include "Plugins/TexturePainter/BasePaintable.h"
#include "Plugins/TexturePainter/Data/PaintingInstance.h"

#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderingData.h"

#include <algorithm>

namespace Velmora::TexturePainter
{

PaintingPass::PaintingPass(Engine::Runtime& runtime, std::shared_ptr<PaintingMap> paintingInstances)
    : RenderPass(Engine::RenderPassEvent::BeforeRendering, "TexturePainter Blit"), _runtime(runtime),
      _paintingInstances(std::move(paintingInstances)), _mainCamera(Engine::Camera::Main(runtime))
{
    // It draws into paint textures only, so the camera's clear may wait until after it.
    UsesCameraTarget = false;
}

void PaintingPass::Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData)
{
    // The main camera may not exist at construction or may be destroyed later, so it is looked up
    // again while the reference is empty.
    if (!_mainCamera)
        _mainCamera = Engine::Camera::Main(_runtime);
    if (!_mainCamera || renderingData.TargetCamera != _mainCamera.Get())
        return;

    auto commands = Engine::CommandBufferPool::Get("PaintingPass");
    for (auto& [paintableId, list] : *_paintingInstances)
    {
        // Pruning below can leave an empty list in the map.
        if (list.empty())
            continue;
        _removeBuffer.clear();
        bool targetBound = false;
        for (auto& [painterId, instance] : list)
        {
            // Erasing here would invalidate the iterator of the running loop, so dead ids are
            // collected and erased after it.
            if (instance == nullptr || !instance->Paintable)
            {
                _removeBuffer.push_back(painterId);
                continue;
            }
            BasePaintable& paintable = *instance->Paintable;
            // The surface is reached only through a live instance, so a list with nothing but dead
            // entries binds no target.
            if (!targetBound)
            {
                const int slice = paintable.RenderTextureArrayIndex();
                // A negative slice index becomes 0: -1 gives slice 0, while 3 stays 3.
                commands->SetRenderTarget(
                    Engine::RenderTargetIdentifier(paintable.PaintTexture(), 0, std::max(slice, 0)));
                targetBound = true;
            }
            paintable.Draw(*instance, *commands, context, renderingData);
        }
        for (auto id = _removeBuffer.rbegin(); id != _removeBuffer.rend(); ++id)
            list.erase(*id);
    }
    context.ExecuteCommandBuffer(*commands);
    Engine::CommandBufferPool::Release(commands);
}

} // namespace Velmora::TexturePainter
