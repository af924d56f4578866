#pragma once
// Marks the scene object that holds a group of loose pickups (a stack of crates); it has no behaviour of its
// own. Scene data only.

#include "engine/core/Behaviour.h"

class PickupPool final : public Engine::Behaviour
{
};
