/*
 * Declares the container bindings for the item skin, avatar, profanity filter, hover and
 * tournament reward services. InstallBindings creates none of them itself, so the order of its
 * lines does not set the order in which they are built.
 */
#include "Composition/ServiceInstaller.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Interactables/InteractionHoverService.h"
#include "Server/Services/PlayerAvatar/PlayerAvatarService.h"
#include "Server/Services/ProfanityFilter/ProfanityFilterService.h"
#include "UI/Tournament/TournamentRewardService.h"
#include "Weapons/ItemSkinService/ItemSkinService.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRepository.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(ServiceInstaller)

void ServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // AsSingle asks for one shared instance, so users that inject the concrete type and users that
    // inject an interface work on the same state.
    container.BindInterfacesAndSelfTo<ItemSkinRepository>().AsSingle();
    container.BindInterfacesAndSelfTo<ItemSkinService>().AsSingle();
    container.BindInterfacesAndSelfTo<PlayerAvatarService>().AsSingle();
    container.BindInterfacesAndSelfTo<ProfanityFilterService>().AsSingle();
    container.BindInterfacesAndSelfTo<InteractionHoverService>().AsSingle();
    container.BindInterfacesAndSelfTo<TournamentRewardService>().AsSingle();
}
