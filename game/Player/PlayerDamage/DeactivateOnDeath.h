#pragma once
// Hides its own object while the bird is dead: off when the death fade has run (OnDeath), on again at revive.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class PlayerHealth;

class DeactivateOnDeath final : public Engine::Behaviour
{
public:
    void Construct(PlayerHealth* playerHealth) { _playerHealth = playerHealth; }
    void Start() override;
    void OnDestroy() override;

private:
    PlayerHealth* _playerHealth = nullptr;
    Engine::ScopedConnection _death;
    Engine::ScopedConnection _revive;
};
