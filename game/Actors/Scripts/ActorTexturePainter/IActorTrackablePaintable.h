#pragma once
// A paintable whose coverage can be tracked: its progress (0..1, or -1 when it measures nothing) and the
// category it belongs to. Main thread only.

#include "Actors/Scripts/ActorTexturePainter/ActorPaintableCategory.h"

class IActorTrackablePaintable
{
public:
    virtual ~IActorTrackablePaintable() = default;
    virtual float Progress() const = 0;
    virtual ActorPaintableCategory Category() const = 0;
};
