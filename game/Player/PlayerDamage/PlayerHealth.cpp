#include "Player/PlayerDamage/PlayerHealth.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerHealth)

void PlayerHealth::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxHealth", _maxHealth);
    if (archive.IsReading())
        _health = _maxHealth;
}

void PlayerHealth::ApplyDamage(float damage)
{
    if (_isDead)
        return;
    _health -= damage;
    OnHealthValueChange.Invoke(_health);
    if (_health > 0.0f)
    {
        OnDamage.Invoke();
        return;
    }
    _isDead = true;
    if (_locomotion != nullptr)
        _locomotion->SetLocomotionActivity(false, false);
    OnDeath.Invoke();
}

void PlayerHealth::Revive()
{
    _health = _maxHealth;
    _isDead = false;
    OnRevive.Invoke();
    if (_locomotion != nullptr)
        _locomotion->SetLocomotionActivity(true, true);
    OnHealthValueChange.Invoke(_health);
}
