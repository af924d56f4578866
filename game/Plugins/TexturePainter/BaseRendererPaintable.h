#pragma once
// A paintable drawn through renderers of its own choosing, sub-mesh `_submesh` of each, with every
// pass of the brush material. Main thread only.

#include "Plugins/TexturePainter/BasePaintable.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Renderer;
}

namespace Velmora::TexturePainter
{

class BaseRendererPaintable : public BasePaintable
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Draw(const PaintingInstance& instance, Engine::CommandBuffer& commandBuffer, Engine::RenderContext& context,
              const Engine::RenderingData& renderingData) override;

protected:
    // Renderers gone by the time of the draw are skipped.
    virtual std::vector<Engine::Ref<Engine::Renderer>> GetPaintableRenderers() = 0;

    int _submesh = 0;
};

} // namespace Velmora::TexturePainter
