#pragma once
// A paintable drawn from meshes of its own choosing, each with the identity object-to-world matrix
// (the brush shader places them in the paint texture). Main thread only.

#include "Plugins/TexturePainter/BasePaintable.h"

#include <memory>
#include <vector>

namespace Engine
{
class Mesh;
}

namespace Velmora::TexturePainter
{

class BaseMeshPaintable : public BasePaintable
{
public:
    void Draw(const PaintingInstance& instance, Engine::CommandBuffer& commandBuffer, Engine::RenderContext& context,
              const Engine::RenderingData& renderingData) override;

protected:
    virtual std::vector<std::shared_ptr<Engine::Mesh>> GetPaintableMeshes() = 0;
};

} // namespace Velmora::TexturePainter
