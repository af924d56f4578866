#pragma once
// The bird's health as far as flight and the HUD need it now: damage, death (the body switched off, then
// OnDeath) and revive. Regeneration, the damage overlay, invincibility and death zones come with the health
// feature. Bound by PlayerInstaller as itself and as the sounds' death source; main thread only.

#include "GameSystems/AudioManager/IPlayerDeathSource.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

namespace Velmora::VR::Locomotion
{
class Locomotion;
}

class PlayerHealth final : public Engine::Behaviour, public IPlayerDeathSource
{
public:
    using Interfaces = Engine::TypeList<IPlayerDeathSource>;

    void Construct(Velmora::VR::Locomotion::Locomotion* locomotion) { _locomotion = locomotion; }
    void Serialize(Engine::Archive& archive) override;

    // Ignored while dead.
    void ApplyDamage(float damage);
    void Revive();

    float MaxHealth() const { return _maxHealth; }
    float Health() const { return _health; }
    bool IsDead() const { return _isDead; }

    Engine::Event<>& PlayerDied() override { return OnDeath; }

    Engine::Event<> OnDamage;
    Engine::Event<float> OnHealthValueChange;
    Engine::Event<> OnDeath;
    Engine::Event<> OnRevive;

private:
    float _maxHealth = 100.0f;
    float _health = 100.0f;
    bool _isDead = false;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
};
