#pragma once
// The player's attack service. For now it only carries the attack event that the bird's animation follows;
// attacking with held items comes with the weapons. Bound by PlayerInstaller; main thread only.

#include "engine/core/Event.h"

class Pickup;

class PlayerAttackService
{
public:
    // The held pickup (or null) and whether the attack used a usable item; not raised while a gun is held.
    Engine::Event<Pickup*, bool> OnAttack;
};
