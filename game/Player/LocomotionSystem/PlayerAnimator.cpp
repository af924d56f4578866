#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Weapons/Attack/PlayerAttackService.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

using Velmora::VR::Locomotion::PlayerAnimator;
BIRDTOWN_REGISTER_COMPONENT(PlayerAnimator)

namespace Velmora::VR::Locomotion
{

void PlayerAnimator::Construct(Locomotion* playerLocomotion, HandsGrabber* handsGrabber,
                               PlayerAttackService* attackService)
{
    _playerLocomotion = playerLocomotion;
    _handsGrabber = handsGrabber;
    _attackService = attackService;
}

void PlayerAnimator::Serialize(Engine::Archive& archive)
{
    archive.Field("wingAnimationSpeed", _wingAnimationSpeed);
}

void PlayerAnimator::OnEnable()
{
    if (_playerLocomotion != nullptr)
        _flyConnection = _playerLocomotion->OnFlyStateChanged.Subscribe([this](bool flying) { OnFlyStateChanged(flying); });
    if (_handsGrabber != nullptr)
    {
        _grabConnection = _handsGrabber->OnEndGrab.Subscribe([this](GripBase* grip, HandType hand) { OnGrab(grip, hand); });
        _ungrabConnection =
            _handsGrabber->OnEndUngrab.Subscribe([this](GripBase* grip, HandType hand) { OnUnGrab(grip, hand); });
        _throwConnection = _handsGrabber->OnThrow.Subscribe([this] { OnThrow(); });
    }
    if (_attackService != nullptr)
        _attackConnection =
            _attackService->OnAttack.Subscribe([this](Pickup* pickup, bool usable) { OnAttack(pickup, usable); });
}

void PlayerAnimator::OnDisable()
{
    if (_playerLocomotion != nullptr)
        _playerLocomotion->OnFlyStateChanged.Unsubscribe(_flyConnection);
    if (_handsGrabber != nullptr)
    {
        _handsGrabber->OnEndGrab.Unsubscribe(_grabConnection);
        _handsGrabber->OnEndUngrab.Unsubscribe(_ungrabConnection);
        _handsGrabber->OnThrow.Unsubscribe(_throwConnection);
    }
    if (_attackService != nullptr)
        _attackService->OnAttack.Unsubscribe(_attackConnection);
}

void PlayerAnimator::LateUpdate()
{
    const float dt = GetRuntime().GetTime().DeltaTime();
    _currentMovementVelocity = Engine::MoveTowards(_currentMovementVelocity, _targetMovementVelocity, 10.0f * dt);
}

float PlayerAnimator::WingSpeed() const
{
    return _wingAnimationSpeed.x +
           (_wingAnimationSpeed.y - _wingAnimationSpeed.x) * std::min(Engine::Magnitude(_currentMovementVelocity), 1.0f);
}

void PlayerAnimator::SetBoostState(bool boosting)
{
    _boost = boosting;
}

void PlayerAnimator::SetFallingState(bool falling)
{
    _falling = falling;
}

void PlayerAnimator::AllowHitAnimation(const void* requestor)
{
    auto it = std::find(_hitAnimationLockList.begin(), _hitAnimationLockList.end(), requestor);
    if (it != _hitAnimationLockList.end())
        _hitAnimationLockList.erase(it);
}

void PlayerAnimator::HitAnimation()
{
}

void PlayerAnimator::OnThrow()
{
}

void PlayerAnimator::OnFlyStateChanged(bool flying)
{
    _flying = flying;
}

void PlayerAnimator::OnGrab(GripBase* /*grip*/, HandType /*handType*/)
{
    _grab = true;
}

void PlayerAnimator::OnUnGrab(GripBase* /*grip*/, HandType /*handType*/)
{
    _grab = false;
}

void PlayerAnimator::OnAttack(Pickup* /*pickup*/, bool /*usableItem*/)
{
    if (IsHitAnimationLocked())
        return;
    HitAnimation();
}

} // namespace Velmora::VR::Locomotion
