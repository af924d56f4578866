#pragma once
// Binds the scene's AdsService (held in scene data) as a single instance, made at once.

#include "AdsService/AdsService.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class AdsServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<AdsService> adsService;
};
