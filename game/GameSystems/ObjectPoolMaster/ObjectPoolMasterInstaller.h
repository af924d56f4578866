#pragma once
// Binds the scene's ObjectPoolMaster (held in scene data) as the single pool registry.

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class ObjectPoolMasterInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<ObjectPoolMaster> _instance;
};
