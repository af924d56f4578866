#pragma once
// Binds the game's language service once for the whole game, with its interfaces, so the container chooses the
// language when the game starts. Sits in the project context's installer list; main thread only.

#include "engine/di/MonoInstaller.h"

class LanguageServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
};
