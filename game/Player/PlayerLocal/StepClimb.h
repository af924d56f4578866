#pragma once
// Tags a paw as able to climb steps; the opposite-paw link hands it to the other paw. No members.

#include "engine/core/Behaviour.h"

class StepClimb final : public Engine::Behaviour
{
};
