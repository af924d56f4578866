#include "GameSystems/SaveLoadService/SaveLoadServiceInstaller.h"

#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(SaveLoadServiceInstaller)

void SaveLoadServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<SaveLoadService>().AsSingle().NonLazy();
}
