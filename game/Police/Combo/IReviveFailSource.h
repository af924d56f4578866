#pragma once
// What the combo needs of the revive flow: the bird's final death, when its revive failed or was not offered.
// The revive service implements it and binds it under this interface. Main thread only.

#include "engine/core/Event.h"

class IReviveFailSource
{
public:
    virtual ~IReviveFailSource() = default;
    virtual Engine::Event<>& ReviveFailed() = 0;
};
