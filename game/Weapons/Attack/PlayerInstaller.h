#pragma once
// Binds the player's single instances: the grabber (also as the bird's IPlayerGrabber), the body (also as the
// listener rig), the input facade as IPlayerInputFacade, the animator, the attack service (also as IPlayerAttacks)
// with its melee controller and the scene's one vignette (the one set, else the one the scene holds). The health
// has its own installer. It stands with the attack service, the highest floor of what it binds.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

class BasePlayerInputFacade;
class HandsGrabber;
class PlayerAttackController;
class Vignette;

namespace Velmora::VR::Locomotion
{
class Locomotion;
class PlayerAnimator;
} // namespace Velmora::VR::Locomotion

class PlayerInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<HandsGrabber> _handsGrabber;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _locomotion;
    Engine::Ref<BasePlayerInputFacade> _playerInputFacade;
    Engine::Ref<Velmora::VR::Locomotion::PlayerAnimator> _playerAnimator;
    Engine::Ref<Vignette> _vignette;
    Engine::Ref<PlayerAttackController> _playerAttackController;
};
