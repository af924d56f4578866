/*
 * Puts the service named in scene data into the dependency container as a ready-made instance.
 */
#include "UI/HUD/InfoButtonServiceInstaller.h"

#include "UI/HUD/InfoButtonService.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(InfoButtonServiceInstaller)

void InfoButtonServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("infoButtonService", _infoButtonService);
}

void InfoButtonServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // An empty reference is logged and nothing is bound, so the container gets neither the service
    // nor its interface from here.
    if (InfoButtonService* service = _infoButtonService.Get())
        container.BindInterfacesAndSelfTo<InfoButtonService>().FromInstance(*service).NonLazy();
    else
        Engine::Log::Error("[InfoButtonServiceInstaller] No info button service is set");
}
