/*
 * Binds the scene loader and the player record manager, and keeps the container so that the pause
 * and focus callbacks can reach the manager later.
 */
#include "GameSystems/GlobalInstaller.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(GlobalInstaller)

void GlobalInstaller::InstallBindings(Engine::DiContainer& container)
{
    _container = &container;
    // Also under its interfaces: the global volume listens for load starts.
    container.BindInterfacesAndSelfTo<SceneLoadingService>()
        .FromComponentInNewTemplate(_sceneLoadingService.Path)
        .UnderTransform(&GetTransform())
        .AsSingle()
        .NonLazy();
    container.BindInterfacesAndSelfTo<PlayerLocalDataManager>().AsSingle();
}

void GlobalInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_sceneLoadingService", _sceneLoadingService);
}

void GlobalInstaller::SavePlayerRecord()
{
    // A pause or focus loss during start-up saves nothing, and the manager is not resolved from a
    // container that is still initialising.
    if (_container != nullptr && !_container->Initialized())
        return;
    if (_container != nullptr)
        if (auto* manager = _container->TryResolve<PlayerLocalDataManager>())
            manager->SaveIfChanged();
}

void GlobalInstaller::OnApplicationPause(bool paused)
{
    if (paused)
        SavePlayerRecord();
}

// Pausing may also take the focus away; the second call then finds nothing new to save, as
// SaveIfChanged acts on changes.
void GlobalInstaller::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
        SavePlayerRecord();
}
