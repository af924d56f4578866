/*
 * Reads the manager reference from the scene data and binds that existing object as the
 * container's single instance; an unset reference is logged and nothing is bound.
 */
#include "GeneralTools/UltimateJobManager/UltimateJobManagerInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::JobManager
{

BIRDTOWN_REGISTER_COMPONENT(UltimateJobManagerInstaller)

void UltimateJobManagerInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_instance", _instance);
}

void UltimateJobManagerInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!_instance)
    {
        Engine::Log::Error("[UltimateJobManagerInstaller] No UltimateJobManager is set on '{}'",
                           GetGameObject().GetName());
        // Leaving here keeps the empty reference from being dereferenced below; the container then
        // gets no manager from this installer.
        return;
    }
    container.BindInterfacesAndSelfTo<UltimateJobManager>().FromInstance(*_instance).AsSingle().NonLazy();
}

} // namespace Velmora::JobManager
