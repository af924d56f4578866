/*
 * Reads a component reference from scene data and, when it is set, registers that existing object
 * with the container instead of having a new one constructed.
 */
#include "GeneralTools/RaycastFactory/RaycastFactoryInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RaycastFactoryInstaller)

void RaycastFactoryInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_raycastFactory", _raycastFactory);
}

void RaycastFactoryInstaller::InstallBindings(Engine::DiContainer& container)
{
    // The early return also protects the dereference in the binding below.
    if (!_raycastFactory)
    {
        Engine::Log::Error("[RaycastFactoryInstaller] No RaycastFactory is set on '{}'", GetGameObject().GetName());
        return;
    }
    container.Bind<RaycastFactory>().FromInstance(*_raycastFactory).NonLazy();
}
