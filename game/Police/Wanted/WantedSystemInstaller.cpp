/*
 * Makes the scene's WantedSystem available to injected classes.
 */
#include "Police/Wanted/WantedSystemInstaller.h"

#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WantedSystemInstaller)

void WantedSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_wantedSystem", _wantedSystem);
}

void WantedSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    // FromInstance hands the container the component that already sits in the scene, so no second
    // one is created. When Get gives null nothing is bound, and only the log entry tells of it.
    if (WantedSystem* wantedSystem = _wantedSystem.Get())
        container.BindInterfacesAndSelfTo<WantedSystem>().FromInstance(*wantedSystem).NonLazy();
    else
        Engine::Log::Error("[WantedSystemInstaller] No WantedSystem is set on '{}'", GetGameObject().GetName());
}
