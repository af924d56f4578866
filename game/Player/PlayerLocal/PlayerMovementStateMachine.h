#pragma once
// Marks the object of the player's body, where the player body, the body transformation and the paw anti-stuck find it.
// No members.

#include "engine/core/Behaviour.h"

class PlayerMovementStateMachine final : public Engine::Behaviour
{
};
