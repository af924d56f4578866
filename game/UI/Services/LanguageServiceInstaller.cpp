/*
 * Registers a single LanguageService under its own type and interfaces; NonLazy has it created
 * even if nothing asks for it.
 */
#include "UI/Services/LanguageServiceInstaller.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "UI/Localisation/LanguageService.h"

#include "engine/di/DiContainer.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(LanguageServiceInstaller)

void LanguageServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    container.BindInterfacesAndSelfTo<LanguageService>().AsSingle().NonLazy();
}
