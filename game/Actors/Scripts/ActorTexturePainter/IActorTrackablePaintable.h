#pragma once
// A paintable whose coverage can be tracked: its progress (0..1, or -1 when it measures nothing), whether
// a first measurement has come in (before it, progress reads 0 whatever the paint), and the category it
// belongs to. Main thread only.

#include "Actors/Scripts/ActorTexturePainter/ActorPaintableCategory.h"

class IActorTrackablePaintable
{
public:
    virtual ~IActorTrackablePaintable() = default;
    virtual float Progress() const = 0;
    virtual bool HasMeasured() const { return true; }
    virtual ActorPaintableCategory Category() const = 0;
};
