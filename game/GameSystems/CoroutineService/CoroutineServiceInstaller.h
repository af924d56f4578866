#pragma once
// Binds the CoroutineService that its scene data references as the single instance, created at once.
// Main thread; runs when its context installs.

#include "GameSystems/CoroutineService/CoroutineService.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class CoroutineServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<CoroutineService> _coroutineService;
};
