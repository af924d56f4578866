#pragma once
// Marks a pigeon, so that tag look-ups (Utilities::FindObjectsByTag) find the town's pigeons. No state.
// Scene component; main thread only.

#include "engine/core/Behaviour.h"

class DoveTag final : public Engine::Behaviour
{
};
