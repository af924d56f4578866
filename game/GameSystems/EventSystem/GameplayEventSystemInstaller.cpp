/*
 * Registers the event hub in its container, so that features injected from there raise and hear
 * events on the same object.
 */
#include "GameSystems/EventSystem/GameplayEventSystemInstaller.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(GameplayEventSystemInstaller)

void GameplayEventSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<GameplayEventSystem>().AsSingle().NonLazy();
}
