#pragma once
// Binds the scene's combo repository and combo service (both made when the context starts). Sits in the town
// scene context's installer list after the wanted system's and the revive service's; main thread only.

#include "engine/di/MonoInstaller.h"

class ComboServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
