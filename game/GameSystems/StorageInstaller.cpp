#include "GameSystems/StorageInstaller.h"

#include "engine/core/Runtime.h"
#include "engine/di/DiContainer.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PreferenceStore.h"
#include "platform/savekit/KeyValueSaveStore.h"

BIRDTOWN_REGISTER_COMPONENT(StorageInstaller)

StorageInstaller::StorageInstaller() = default;
StorageInstaller::~StorageInstaller() = default;

void StorageInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Made on first use, from the run's options: a context that never stores anything (most tests) leaves the
    // data folder alone.
    container.Bind<Engine::DataPaths>()
        .FromMethod(
            [this](Engine::DiContainer& c)
            {
                if (!_paths)
                    _paths = std::make_unique<Engine::DataPaths>(c.GetRuntime().Options().DataDirectory);
                return _paths.get();
            })
        .AsSingle();
    container.Bind<Engine::PreferenceStore>()
        .FromMethod(
            [this](Engine::DiContainer& c)
            {
                if (!_preferences)
                    _preferences = std::make_unique<Engine::PreferenceStore>(c.Resolve<Engine::DataPaths>());
                return _preferences.get();
            })
        .AsSingle();
    container.Bind<Platform::KeyValueSaveStore>()
        .FromMethod(
            [this](Engine::DiContainer& c)
            {
                if (!_saveStore)
                    _saveStore = std::make_unique<Platform::KeyValueSaveStore>(c.Resolve<Engine::DataPaths>());
                return _saveStore.get();
            })
        .AsSingle();
}
