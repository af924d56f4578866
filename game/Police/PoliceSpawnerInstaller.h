#pragma once
// Binds the scene's PoliceSpawner, as itself and as the police response the NPC sensors read, created eagerly.
// A scene installer; runs when its context installs.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class PoliceSpawner;

class PoliceSpawnerInstaller final : public Engine::MonoInstaller
{
public:
    void Serialize(Engine::Archive& archive) override;
    void InstallBindings(Engine::DiContainer& container) override;

private:
    Engine::Ref<PoliceSpawner> _policeSpawner;
};
