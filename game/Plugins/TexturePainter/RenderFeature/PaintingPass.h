#pragma once
// Draws every registered painting into its paintable's paint texture, once per frame with the main
// camera's rendering, before anything else of that camera. Per paintable the texture is bound once
// and its painters draw in ascending id, so a later painter's stroke lies over an earlier one's;
// the target is never cleared, so strokes accumulate. Registrations whose surface is gone are pruned.
// Shares the registry's map; owned by TexturePainterRenderFeature; main thread only.

#include "Plugins/TexturePainter/RenderFeature/PaintingMap.h"

#include "engine/core/Ref.h"
#include "engine/render/pipeline/RenderPass.h"

#include <memory>
#include <vector>

namespace Engine
{
class Camera;
class Runtime;
} // namespace Engine

namespace Velmora::TexturePainter
{

class PaintingPass : public Engine::RenderPass
{
public:
    PaintingPass(Engine::Runtime& runtime, std::shared_ptr<PaintingMap> paintingInstances);
    void Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData) override;

private:
    Engine::Runtime& _runtime;
    std::shared_ptr<PaintingMap> _paintingInstances;
    std::vector<int32_t> _removeBuffer;
    Engine::Ref<Engine::Camera> _mainCamera;
};

} // namespace Velmora::TexturePainter
