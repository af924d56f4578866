#pragma once
// What the attention module needs of the actor's player sensor: the edge when the bird comes into the
// sensor's area, on which a look that rides on a moving target is put back onto it.

#include "engine/core/Event.h"

namespace Velmora::Actors
{

class IPlayerAreaSensor
{
public:
    virtual ~IPlayerAreaSensor() = default;
    virtual Engine::Event<>& PlayerEnterAreaEvent() = 0;
};

} // namespace Velmora::Actors
