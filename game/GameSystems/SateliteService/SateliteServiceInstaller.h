#pragma once
// Binds the SateliteService that its scene data references as the single instance, created at once.
// Main thread; runs when its context installs.

#include "GameSystems/SateliteService/SateliteService.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class SateliteServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<SateliteService> _sateliteService;
};
