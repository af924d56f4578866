#pragma once
// Binds the game scene's GamePointAnalyticsReporter, so "GameSceneLoaded" goes out once the scene's
// services are up. Main thread; runs when its context installs.

#include "engine/di/MonoInstaller.h"

class GamePointAnalyticsInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
