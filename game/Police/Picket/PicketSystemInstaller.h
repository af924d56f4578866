#pragma once
// Binds the scene's PicketSystem as a single instance, created eagerly, for the picket states of the
// protesters, the mayor and the general. A scene installer; runs when its context installs.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class PicketSystem;

class PicketSystemInstaller final : public Engine::MonoInstaller
{
public:
    void Serialize(Engine::Archive& archive) override;
    void InstallBindings(Engine::DiContainer& container) override;

private:
    Engine::Ref<PicketSystem> _picketSystem;
};
