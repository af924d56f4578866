/*
 * Draws the renderers a subclass supplies with the brush material, requesting the list anew at
 * each draw. The sub-mesh index is serialized after the base's own fields.
 */
#include "Plugins/TexturePainter/BaseRendererPaintable.h"

#include "Plugins/TexturePainter/Data/PaintingInstance.h"

#include "engine/render/components/Renderer.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::TexturePainter
{

void BaseRendererPaintable::Serialize(Engine::Archive& archive)
{
    BasePaintable::Serialize(archive);
    archive.Field("_submesh", _submesh);
}

void BaseRendererPaintable::Draw(const PaintingInstance& instance, Engine::CommandBuffer& commandBuffer,
                                 Engine::RenderContext& /*context*/, const Engine::RenderingData& /*renderingData*/)
{
    // The same _submesh index is used for every renderer in the list.
    for (auto& renderer : GetPaintableRenderers())
        if (renderer)
            commandBuffer.DrawRenderer(*renderer, instance.PaintMaterial, _submesh, -1);
}

} // namespace Velmora::TexturePainter
