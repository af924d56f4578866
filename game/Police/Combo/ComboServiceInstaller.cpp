/*
 * Makes the combo's classes known to the container. The service can be asked for by its own type
 * or by an interface it implements, the repository only by its own type, and NonLazy builds both
 * without waiting for a request.
 */
#include "Police/Combo/ComboServiceInstaller.h"

#include "GameSystems/CoroutineService/CoroutineService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "Police/Combo/ComboRepository.h"
#include "Police/Combo/ComboService.h"
#include "Police/Combo/IMayhemRibbon.h"
#include "Police/Combo/IReviveFailSource.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(ComboServiceInstaller)

void ComboServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.Bind<ComboRepository>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<ComboService>().AsSingle().NonLazy();
}
