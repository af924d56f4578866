/*
 * Binds the pool registry referenced in scene data, and fails the install when that reference is
 * empty.
 */
#include "GameSystems/ObjectPoolMaster/ObjectPoolMasterInstaller.h"

#include "engine/core/error/Assert.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ObjectPoolMasterInstaller)

void ObjectPoolMasterInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_instance", _instance);
}

void ObjectPoolMasterInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Has to precede the binding, which dereferences _instance and cannot work with an empty
    // reference.
    BIRDTOWN_FAIL_IF(!_instance, "No ObjectPoolMaster is set on '{}'", GetGameObject().GetName());
    container.Bind<ObjectPoolMaster>().FromInstance(*_instance).NonLazy();
}
