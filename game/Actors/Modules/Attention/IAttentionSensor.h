#pragma once
// What the attention module needs of the actor's player sensor: the edge when the bird comes into the
// sensor's area, on which a look that rides on a moving target is put back onto it. The sensor module
// implements it and lists it in its `Interfaces`.

#include "engine/core/Event.h"

namespace Velmora::Actors
{

class IAttentionSensor
{
public:
    virtual ~IAttentionSensor() = default;
    virtual Engine::Event<>& OnPlayerEnterArea() = 0;
};

} // namespace Velmora::Actors
