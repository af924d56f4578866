#pragma once
// Tags a paw as able to climb; the opposite-paw link hands it to the other paw. No members.

#include "engine/core/Behaviour.h"

class Climb final : public Engine::Behaviour
{
};
