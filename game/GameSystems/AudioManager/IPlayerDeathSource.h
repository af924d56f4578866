#pragma once
// What the sound features need of the player's health: its death. The player's health
// implements it and binds it under this interface. Main thread only.

#include "engine/core/Event.h"

class IPlayerDeathSource
{
public:
    virtual ~IPlayerDeathSource() = default;
    virtual Engine::Event<>& PlayerDied() = 0;
};
