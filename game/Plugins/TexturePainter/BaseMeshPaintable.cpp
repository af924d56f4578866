/*
 * Records one draw for each mesh the subclass supplies, using the painting instance's material.
 * The list is requested anew at every draw, so it may change between draws, and null entries are
 * skipped.
 */
#include "Plugins/TexturePainter/BaseMeshPaintable.h"

#include "Plugins/TexturePainter/Data/PaintingInstance.h"

#include "engine/render/pipeline/CommandBuffer.h"

namespace Velmora::TexturePainter
{

void BaseMeshPaintable::Draw(const PaintingInstance& instance, Engine::CommandBuffer& commandBuffer,
                             Engine::RenderContext& /*context*/, const Engine::RenderingData& /*renderingData*/)
{
    for (auto& mesh : GetPaintableMeshes())
        if (mesh != nullptr)
            commandBuffer.DrawMesh(mesh, Engine::Matrix4x4(1.0f), instance.PaintMaterial, 0, -1);
}

} // namespace Velmora::TexturePainter
