#pragma once
// A component that reports clicks (the game's buttons do); the click sound finds it on its own
// game object. Main thread only.

#include "engine/core/Event.h"

class IClickSource
{
public:
    virtual ~IClickSource() = default;
    virtual Engine::Event<>& Clicked() = 0;
};
