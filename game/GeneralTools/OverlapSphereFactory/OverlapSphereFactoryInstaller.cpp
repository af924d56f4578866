/*
 * Makes the OverlapSphereFactory referenced in scene data available for injection as that one
 * existing instance; when no reference is set, it logs the object's name and binds nothing, and
 * the container's setup carries on without the factory.
 */
#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactoryInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(OverlapSphereFactoryInstaller)

void OverlapSphereFactoryInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_overlapSphereFactory", _overlapSphereFactory);
}

void OverlapSphereFactoryInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!_overlapSphereFactory)
    {
        Engine::Log::Error("[OverlapSphereFactoryInstaller] No OverlapSphereFactory is set on '{}'",
                           GetGameObject().GetName());
        return;
    }
    container.Bind<OverlapSphereFactory>().FromInstance(*_overlapSphereFactory).NonLazy();
}
