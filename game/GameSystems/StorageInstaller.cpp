#include "GameSystems/StorageInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/DataPaths.h"
#include "platform/savekit/KeyValueSaveStore.h"

BIRDTOWN_REGISTER_COMPONENT(StorageInstaller)

StorageInstaller::StorageInstaller() = default;
StorageInstaller::~StorageInstaller() = default;

void StorageInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Made on first use, from the run's options: a context that never stores anything (most tests) leaves the
    // data folder alone.
    // The data folder and the preference store come from the engine's context (the runtime owns them).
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
