/*
 * Hands the container the spawner already placed in the scene as a ready instance, so the
 * container does not make one itself; with no spawner set it logs an error and binds nothing.
 */
#include "Police/PoliceSpawnerInstaller.h"

#include "Police/PoliceSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PoliceSpawnerInstaller)

void PoliceSpawnerInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_policeSpawner", _policeSpawner);
}

void PoliceSpawnerInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (PoliceSpawner* spawner = _policeSpawner.Get())
        container.BindInterfacesAndSelfTo<PoliceSpawner>().FromInstance(*spawner).NonLazy();
    else
        Engine::Log::Error("[PoliceSpawnerInstaller] No PoliceSpawner is set on '{}'", GetGameObject().GetName());
}
