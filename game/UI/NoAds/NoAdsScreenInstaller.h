#pragma once
// Binds the scene's NoAdsScreen (held in scene data) as a single instance, made at once.

#include "UI/NoAds/NoAdsScreen.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class NoAdsScreenInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<NoAdsScreen> screen;
};
