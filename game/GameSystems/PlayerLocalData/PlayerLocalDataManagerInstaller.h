#pragma once
// Binds the PlayerLocalDataManager it holds in its scene data as the single instance, created at once, so the
// record loads while the container starts. Also saves unsaved record changes when the application is paused
// or loses focus, since a phone may end the process from there. Main thread; runs when its context installs.

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"

#include "engine/di/MonoInstaller.h"

class PlayerLocalDataManagerInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    PlayerLocalDataManager _instance;
    bool _bound = false;
};
