#pragma once
// Binds the game services game-wide, each constructed by the container on first use, under its
// own type and all its interfaces. Only the services that exist so far are bound here; the
// others join as their features land.

#include "engine/di/MonoInstaller.h"

class ServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
