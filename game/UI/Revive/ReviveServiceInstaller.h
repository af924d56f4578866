#pragma once
// Binds the scene's revive service with its interfaces, made when the context starts. Sits in the town scene
// context's installer list; main thread only.

#include "engine/di/MonoInstaller.h"

class ReviveServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
