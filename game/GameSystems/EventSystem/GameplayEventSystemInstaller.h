#pragma once
// Binds the gameplay event hub as a single instance, created when the container starts.

#include "engine/di/MonoInstaller.h"

class GameplayEventSystemInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
