#include "GameSystems/SaveLoadService/SaveLoadServiceInstaller.h"

#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(SaveLoadServiceInstaller)

void SaveLoadServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Made on first use rather than at once: the service keeps no state, and opening the store only when something
    // is saved or loaded keeps contexts that store nothing off the disk.
    container.BindInterfacesAndSelfTo<SaveLoadService>().AsSingle();
}
