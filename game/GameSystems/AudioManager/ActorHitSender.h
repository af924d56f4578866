#pragma once
// Placed on actors' hit zones by the scenes; carries nothing and does nothing.

#include "engine/core/Behaviour.h"

class ActorHitSender final : public Engine::Behaviour
{
};
