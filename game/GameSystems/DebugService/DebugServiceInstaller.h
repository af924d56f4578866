#pragma once
// Binds DebugService to itself and its interfaces as one shared instance, created when the container starts.
// Sits in the game-wide context; runs when that context installs (main thread).

#include "engine/di/MonoInstaller.h"

class DebugServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
