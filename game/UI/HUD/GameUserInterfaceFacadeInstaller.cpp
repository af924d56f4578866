/*
 * Registers the HUD facade already in the scene with the container, under its own type and its
 * listed interfaces, and creates none itself. With the reference unset, it logs an error and binds
 * nothing.
 */
#include "UI/HUD/GameUserInterfaceFacadeInstaller.h"

#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(GameUserInterfaceFacadeInstaller)

void GameUserInterfaceFacadeInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("uiFacade", _uiFacade);
}

void GameUserInterfaceFacadeInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (GameUserInterfaceFacade* facade = _uiFacade.Get())
        container.BindInterfacesAndSelfTo<GameUserInterfaceFacade>().FromInstance(*facade).NonLazy();
    else
        Engine::Log::Error("[GameUserInterfaceFacadeInstaller] No HUD facade is set");
}
