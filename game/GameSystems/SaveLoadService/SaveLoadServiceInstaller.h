#pragma once
// Binds SaveLoadService as the single instance of its container, made on first use. Sits in the game-wide
// context's installer list; runs when its context installs (main thread).

#include "engine/di/MonoInstaller.h"

class SaveLoadServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
