#pragma once
// Binds the scene's WantedSystem, as itself, as the battle music's wanted-level source and as the town's wanted
// level, created eagerly. A scene installer; runs when its context installs.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class WantedSystem;

class WantedSystemInstaller final : public Engine::MonoInstaller
{
public:
    void Serialize(Engine::Archive& archive) override;
    void InstallBindings(Engine::DiContainer& container) override;

private:
    Engine::Ref<WantedSystem> _wantedSystem;
};
