#pragma once
// Binds the game's storage objects game-wide, each made once on first use: the data folder (from the run's data
// directory, or the default folder), the preference store and the key-value save store. Owns them for the life
// of its context. Sits in the game-wide context's installer list; runs when that context installs.

#include "engine/di/MonoInstaller.h"

#include <memory>

namespace Engine
{
class DataPaths;
class PreferenceStore;
} // namespace Engine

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
    std::unique_ptr<Engine::DataPaths> _paths;
    std::unique_ptr<Engine::PreferenceStore> _preferences;
    std::unique_ptr<Platform::KeyValueSaveStore> _saveStore;
};
