#pragma once
// What the attention module and the idle and return states need of an actor's player sensor: the area and
// detection edges and whether the bird is in the area. The sensor module implements it and lists it in its
// `Interfaces`, so modules and states get it from the actor's sub-container. Main thread only.

#include "engine/core/Event.h"

namespace Velmora::Zoo::Actors
{

class IPlayerAreaSensor
{
public:
    virtual ~IPlayerAreaSensor() = default;

    virtual Engine::Event<>& OnPlayerEnterArea() = 0;
    virtual Engine::Event<>& OnPlayerExitArea() = 0;
    virtual Engine::Event<>& OnPlayerDetected() = 0;
    virtual Engine::Event<>& OnPlayerLost() = 0;
    virtual bool IsPlayerInArea() const = 0;
    virtual bool IsPlayerDetected() const = 0;
};

} // namespace Velmora::Zoo::Actors
