/*
 * Fixes the pair of ids at construction, so the key the registry files this instance under stays
 * readable after the surface has been destroyed.
 */
#include "Plugins/TexturePainter/Data/PaintingInstance.h"

#include "Plugins/TexturePainter/BasePaintable.h"
#include "Plugins/TexturePainter/Painter.h"

namespace Velmora::TexturePainter
{

PaintingInstance::PaintingInstance(const Painter& painter, BasePaintable& paintable,
                                   std::shared_ptr<Engine::Material> paintMaterial)
    : Id{paintable.Id(), painter.Id()}, PaintMaterial(std::move(paintMaterial)), Paintable(paintable)
{
}

} // namespace Velmora::TexturePainter
