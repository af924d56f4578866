#pragma once
// Marks an object as a duck for whatever looks for ducks. No fields, no behaviour.

#include "engine/core/Behaviour.h"

class DuckPuffTag final : public Engine::Behaviour
{
};
