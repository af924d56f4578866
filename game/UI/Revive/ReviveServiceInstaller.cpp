/*
 * Registers a single ReviveService under its own type and its interfaces, created without waiting
 * for a first request.
 */
#include "UI/Revive/ReviveServiceInstaller.h"

#include "Player/PlayerDamage/PlayerHealth.h"
#include "UI/Revive/ReviveService.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(ReviveServiceInstaller)

void ReviveServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<ReviveService>().AsSingle().NonLazy();
}
