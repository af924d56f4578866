/*
 * Registers DebugService so that asking for the class or for IInitializable reaches the same
 * object.
 */
#include "GameSystems/DebugService/DebugServiceInstaller.h"

#include "GameSystems/DebugService/DebugService.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(DebugServiceInstaller)

void DebugServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<DebugService>().AsSingle().NonLazy();
}
