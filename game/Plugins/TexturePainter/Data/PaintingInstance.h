#pragma once
// One painter registered on one paintable, with the brush material the painter draws with (the
// painter owns it and changes its properties per stroke; this shares it). Immutable once made. Held
// by the painting registry; the paintable is a checked reference, so a destroyed surface reads as
// missing and the painting pass prunes it. Main thread only.

#include "Plugins/TexturePainter/Data/PaintId.h"

#include "engine/core/Ref.h"

#include <memory>

namespace Engine
{
class Material;
}

namespace Velmora::TexturePainter
{

class BasePaintable;
class Painter;

class PaintingInstance
{
public:
    PaintingInstance(const Painter& painter, BasePaintable& paintable, std::shared_ptr<Engine::Material> paintMaterial);

    const PaintId Id;
    const std::shared_ptr<Engine::Material> PaintMaterial;
    // Null once the surface is destroyed.
    const Engine::Ref<BasePaintable> Paintable;
};

} // namespace Velmora::TexturePainter
