#include "UI/Revive/ReviveService.h"

#include "Player/PlayerDamage/PlayerHealth.h"

void ReviveService::Construct(PlayerHealth* playerHealth)
{
    if (playerHealth != nullptr)
        _playerHealth = *playerHealth;
}

void ReviveService::Initialize()
{
    if (PlayerHealth* health = _playerHealth.Get())
        _deathConnection = health->OnDeath.Subscribe([this] { OnDeath(); });
}

void ReviveService::Dispose()
{
    _deathConnection.Reset();
}

void ReviveService::OnDeath()
{
    // Counted after raising, so a listener of either event still sees the count of the deaths before.
    if (_deathCount < 1)
        ShowRevivePopUp.Invoke();
    else
        OnReviveFail.Invoke();
    ++_deathCount;
}
