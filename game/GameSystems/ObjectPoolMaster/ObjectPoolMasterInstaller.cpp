#include "GameSystems/ObjectPoolMaster/ObjectPoolMasterInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ObjectPoolMasterInstaller)

void ObjectPoolMasterInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_instance", _instance);
}

void ObjectPoolMasterInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!_instance)
    {
        Engine::Log::Error("[ObjectPoolMasterInstaller] No ObjectPoolMaster is set on '{}'", GetGameObject().GetName());
        return;
    }
    container.Bind<ObjectPoolMaster>().FromInstance(*_instance).NonLazy();
}
