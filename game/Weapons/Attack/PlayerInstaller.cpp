/*
 * Hands the player's existing components to the container and has it create the single attack
 * service that connects them. Each component reference is optional: an unset one leaves its type
 * unbound, and a missing input facade is also logged as an error. The vignette alone has a
 * fallback, a search of the scene.
 */
#include "Weapons/Attack/PlayerInstaller.h"

#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/Input/BasePlayerInputFacade.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"
#include "Vignette/Vignette.h"
#include "Weapons/Attack/PlayerAttackController.h"
#include "Weapons/Attack/PlayerAttackService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerInstaller)

void PlayerInstaller::Serialize(Engine::Archive& archive)
{
    // These names are the keys the references are stored under, so changing one cuts the field off
    // from data already saved.
    archive.Field("handsGrabber", _handsGrabber);
    archive.Field("locomotion", _locomotion);
    archive.Field("playerInputFacade", _playerInputFacade);
    archive.Field("playerAnimator", _playerAnimator);
    archive.Field("vignette", _vignette);
    archive.Field("playerAttackController", _playerAttackController);
}

void PlayerInstaller::InstallBindings(Engine::DiContainer& container)
{
    using Velmora::VR::Locomotion::Locomotion;
    using Velmora::VR::Locomotion::PlayerAnimator;
    if (HandsGrabber* grabber = _handsGrabber.Get())
        container.BindInterfacesAndSelfTo<HandsGrabber>().FromInstance(*grabber).NonLazy();
    if (Locomotion* locomotion = _locomotion.Get())
    {
        container.BindInterfacesAndSelfTo<Locomotion>().FromInstance(*locomotion).NonLazy();
    }
    // Both types resolve to this one object, so code asking for the interface and code asking for
    // the base class share the same input events.
    if (BasePlayerInputFacade* facade = _playerInputFacade.Get())
        container.Bind<IPlayerInputFacade, BasePlayerInputFacade>().FromInstance(*facade).NonLazy();
    else
        Engine::Log::Error("[PlayerInstaller] No input facade is set");
    if (PlayerAnimator* animator = _playerAnimator.Get())
        container.Bind<PlayerAnimator>().FromInstance(*animator).NonLazy();
    if (PlayerAttackController* controller = _playerAttackController.Get())
        container.Bind<PlayerAttackController>().FromInstance(*controller).NonLazy();
    // Unlike the bindings around it, this one has no instance to hand over: the container makes
    // the service and keeps one.
    container.BindInterfacesAndSelfTo<PlayerAttackService>().AsSingle().NonLazy();
    // A reference set on the installer wins, and the scene is searched when there is none. If that
    // finds nothing either, no vignette is bound and installation still completes.
    Vignette* vignette = _vignette.Get();
    if (vignette == nullptr)
        vignette = GetGameObject().GetScene().FindObjectOfType<Vignette>();
    if (vignette != nullptr)
        container.Bind<Vignette>().FromInstance(*vignette).NonLazy();
}
