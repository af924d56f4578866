#pragma once
// Binds the scene's rate-us service for injection. Sits in the town scene context's installer list; main thread.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class RateUsService;

class RateUsServiceInstaller final : public Engine::MonoInstaller
{
public:
    void Serialize(Engine::Archive& archive) override;
    void InstallBindings(Engine::DiContainer& container) override;

private:
    Engine::Ref<RateUsService> rateUsService;
};
