#pragma once
// A second HUD canvas that, like the HUD facade, goes invisible (opacity only) when the player dies and
// comes back on revive. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class CanvasGroup;
}

class PlayerHealth;

class GameplayPanelCanvas final : public Engine::Behaviour
{
public:
    void Construct(PlayerHealth* playerHealth) { _playerHealth = playerHealth; }

    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnDeath();
    void OnRevive();

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    // The bird may be torn down first.
    Engine::Ref<PlayerHealth> _playerHealth;
    Engine::ScopedConnection _deathConnection;
    Engine::ScopedConnection _reviveConnection;
};
