/*
 * Offers the manager held in this component to the container through a factory that injects it
 * first, which loads the record. Losing focus or pausing then saves what has changed.
 */
#include "GameSystems/PlayerLocalData/PlayerLocalDataManagerInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerLocalDataManagerInstaller)

void PlayerLocalDataManagerInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.Bind<PlayerLocalDataManager>()
        .FromMethod(
            [this](Engine::DiContainer& c)
            {
                c.Inject(_instance);
                // Set only after injection, so pause and focus callbacks that come earlier leave
                // the manager alone.
                _bound = true;
                return &_instance;
            })
        .AsSingle()
        .NonLazy();
}

void PlayerLocalDataManagerInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_instance", _instance);
}

void PlayerLocalDataManagerInstaller::OnApplicationPause(bool paused)
{
    if (paused && _bound)
        _instance.SaveIfChanged();
}

void PlayerLocalDataManagerInstaller::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus && _bound)
        _instance.SaveIfChanged();
}
