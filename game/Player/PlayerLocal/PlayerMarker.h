#pragma once
// Marks the player's object; no members.

#include "engine/core/Behaviour.h"

class PlayerMarker final : public Engine::Behaviour
{
};
