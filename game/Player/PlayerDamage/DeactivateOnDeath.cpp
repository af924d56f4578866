/*
 * Start ties the object's active flag to the death and revive events, and OnDestroy drops both
 * connections so neither handler outlives the component it captures.
 */
#include "Player/PlayerDamage/DeactivateOnDeath.h"

#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/core/GameObject.h"

BIRDTOWN_REGISTER_COMPONENT(DeactivateOnDeath)

void DeactivateOnDeath::Start()
{
    if (_playerHealth == nullptr)
        return;
    _death = _playerHealth->OnDeath.Subscribe([this] { GetGameObject().SetActive(false); });
    _revive = _playerHealth->OnRevive.Subscribe([this] { GetGameObject().SetActive(true); });
}

void DeactivateOnDeath::OnDestroy()
{
    _death.Reset();
    _revive.Reset();
}
