#pragma once
// A marker developers put on skinned characters while investigating them; it has no fields and does nothing.

#include "engine/core/Behaviour.h"

class SkinnedDebugger final : public Engine::Behaviour
{
};
