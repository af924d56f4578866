#pragma once
// An actor's paintable surfaces and their summed progress per category (0 for a category nobody
// tracks). Main thread only.

#include "Actors/Scripts/ActorTexturePainter/ActorPaintableCategory.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Velmora::TexturePainter
{
class BasePaintable;
}

class IActorPaintableContainer
{
public:
    virtual ~IActorPaintableContainer() = default;
    virtual const std::vector<Engine::Ref<Velmora::TexturePainter::BasePaintable>>& Paintables() const = 0;
    virtual float GetPaintableProgress(ActorPaintableCategory category) const = 0;
};
