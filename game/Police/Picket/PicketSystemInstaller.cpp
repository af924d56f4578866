/*
 * Hands the PicketSystem referenced in the scene data to the container as a ready instance, so
 * that resolving it gives that same object. With no reference set, it binds nothing and logs an
 * error naming its game object.
 */
#include "Police/Picket/PicketSystemInstaller.h"

#include "Police/Picket/PicketSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PicketSystemInstaller)

void PicketSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_picketSystem", _picketSystem);
}

void PicketSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (PicketSystem* picketSystem = _picketSystem.Get())
        container.Bind<PicketSystem>().FromInstance(*picketSystem).NonLazy();
    else
        Engine::Log::Error("[PicketSystemInstaller] No PicketSystem is set on '{}'", GetGameObject().GetName());
}
