/*
 * Reads a reference to a CoroutineService from scene data and binds that existing component as the
 * container's instance.
 */
#include "GameSystems/CoroutineService/CoroutineServiceInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CoroutineServiceInstaller)

void CoroutineServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // With the reference unset nothing is bound; the error names the object to correct in the
    // scene, and the method returns normally.
    if (CoroutineService* service = _coroutineService.Get())
        container.Bind<CoroutineService>().FromInstance(*service).NonLazy();
    else
        Engine::Log::Error("[CoroutineServiceInstaller] '{}' has no routine service set", GetGameObject().GetName());
}

void CoroutineServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_coroutineService", _coroutineService);
}
