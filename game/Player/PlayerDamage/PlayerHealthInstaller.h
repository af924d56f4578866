#pragma once
// Binds the scene's one PlayerHealth, eagerly, as itself and as the interfaces it declares (the sounds' death
// source), so everything that reads or hurts the bird gets the same instance.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class PlayerHealth;

class PlayerHealthInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<PlayerHealth> _playerHealth;
};
