#pragma once
// Binds the scene's InterstitialService (held in scene data) as a single instance, made at once.

#include "AdsService/InterstitialService.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class InterstitialServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<InterstitialService> interstitialService;
};
