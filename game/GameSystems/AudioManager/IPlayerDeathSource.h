#pragma once
// What the sound features need of the player's health: its death and revive, and a token that expires with it so a
// listener that outlives the health never touches it. The player's health implements it and binds it under
// this interface. Main thread only.

#include "engine/core/Event.h"

class IPlayerDeathSource
{
public:
    virtual ~IPlayerDeathSource() = default;
    virtual Engine::Event<>& PlayerDied() = 0;
    virtual Engine::Event<>& PlayerRevived() = 0;
};
