#pragma once
// A marker component the scenes carry for debugging pauses; it has no behaviour.

#include "engine/core/Behaviour.h"

class DebugPauseHandler final : public Engine::Behaviour
{
};
