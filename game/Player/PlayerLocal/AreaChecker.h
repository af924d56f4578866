#pragma once
// An empty marker left on the player's body; it has no data and no behaviour.

#include "engine/core/Behaviour.h"

class AreaChecker final : public Engine::Behaviour
{
};
