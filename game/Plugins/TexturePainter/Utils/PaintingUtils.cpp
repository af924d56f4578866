#include "Plugins/TexturePainter/Utils/PaintingUtils.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/pipeline/CommandBuffer.h"

namespace Velmora::TexturePainter
{

void PaintingUtils::ClearRenderTexture(Engine::Runtime& runtime,
                                       const std::shared_ptr<Engine::RenderTexture>& renderTexture,
                                       const Engine::Color& clearColor)
{
    auto* renderer = runtime.GetSubsystem<Engine::RenderSystem>();
    if (renderer == nullptr || renderTexture == nullptr)
        return;
    // Run outside any camera: the context's target is whatever the next camera sets up, so nothing
    // needs restoring beyond what the command list itself changed.
    Engine::CommandBuffer commands("ClearRenderTexture");
    commands.SetRenderTarget(Engine::RenderTargetIdentifier(renderTexture));
    commands.ClearRenderTarget(true, true, clearColor, 1.0f);
    renderer->ExecuteCommandBuffer(commands);
}

} // namespace Velmora::TexturePainter
