#pragma once
// The bird's attacks as its animation follows them: one event per attack (gun shots included) with the held
// pickup, and that pickup's attack clip. The weapons' PlayerAttackService implements it and PlayerInstaller binds
// it; main thread only.

#include "engine/core/Event.h"

#include <string>

class Pickup;

class IPlayerAttacks
{
public:
    virtual ~IPlayerAttacks() = default;

    // The held pickup (or null) and whether it has a usable part.
    virtual Engine::Event<Pickup*, bool>& AttackEvent() = 0;
    // The clip ("animations/...") of the pickup's attack; empty without a pickup or a clip.
    virtual std::string AttackAnimationClip(const Pickup* pickup) const = 0;
};
