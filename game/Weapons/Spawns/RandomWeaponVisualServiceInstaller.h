#pragma once
// Binds the scene's RandomWeaponVisualService (held in scene data) as a single instance.

#include "Weapons/Spawns/RandomWeaponVisualService.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class RandomWeaponVisualServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<RandomWeaponVisualService> weaponVisualService;
};
