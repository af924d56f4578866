#pragma once
// Tags a ledge the body can pull itself up onto; the player body remembers the last one its probe meets. No members.

#include "engine/core/Behaviour.h"

class PullUp final : public Engine::Behaviour
{
};
