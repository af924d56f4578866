#pragma once
// What a police helicopter's follow state listens to: the end of its crew's fight. The SWAT helicopter's
// module implements it; a helicopter that carries something else can too. Main thread only.

#include "engine/core/Event.h"

class IHelicopterModule
{
public:
    virtual ~IHelicopterModule() = default;
    // Raised once the last carried soldier is down.
    virtual Engine::ScopedConnection SubscribeOnEnd(std::function<void()> handler) = 0;
};
