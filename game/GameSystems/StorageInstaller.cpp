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
    // Made here rather than at construction: the run's options are known only once the runtime exists.
    if (!_paths)
    {
        _paths = std::make_unique<Engine::DataPaths>(container.GetRuntime().Options().DataDirectory);
        _preferences = std::make_unique<Engine::PreferenceStore>(*_paths);
        _saveStore = std::make_unique<Platform::KeyValueSaveStore>(*_paths);
    }
    container.Bind<Engine::DataPaths>().FromInstance(*_paths);
    container.Bind<Engine::PreferenceStore>().FromInstance(*_preferences);
    container.Bind<Platform::KeyValueSaveStore>().FromInstance(*_saveStore);
}
