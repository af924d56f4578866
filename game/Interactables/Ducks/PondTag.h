#pragma once
// Marks a collider's object as pond water: ducks standing on it swim. No fields, no behaviour.

#include "engine/core/Behaviour.h"

class PondTag final : public Engine::Behaviour
{
};
