#pragma once
// Binds the key-value save store game-wide, made once on first use in the run's data folder (the data folder
// and the preference store themselves are the runtime's, bound by the engine's context). Owns the store for
// the life of its context. Sits in the game-wide context's installer list; runs when that context installs.

#include "engine/di/MonoInstaller.h"

#include <memory>

namespace Platform
{
class KeyValueSaveStore;
}

class StorageInstaller final : public Engine::MonoInstaller
{
public:
    StorageInstaller();
    ~StorageInstaller() override;

    void InstallBindings(Engine::DiContainer& container) override;

private:
    std::unique_ptr<Platform::KeyValueSaveStore> _saveStore;
};
