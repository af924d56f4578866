#pragma once
// Binds the game-wide tick service: a new instance of the `service` template, named
// "PersistentUpdateService" and placed under this installer's object, created when the
// container starts.

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

class PersistentUpdateServiceInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    // Template holding the service component and its authored capacities and budgets.
    Engine::AssetPath service{"templates/PersistentUpdateService"};
};
