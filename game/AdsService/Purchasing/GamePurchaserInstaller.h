#pragma once
// Binds the scene's GamePurchaser (held in scene data) as a single instance, made at once.

#include "AdsService/Purchasing/GamePurchaser.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class GamePurchaserInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<GamePurchaser> gamePurchaser;
};
