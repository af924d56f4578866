/*
 * Drives ground walking and the belly capsule's radius. The entry test decides between ground and
 * air, and starts the radius tween when that answer changes, even when it declines. While walking,
 * the update turns the input into a target velocity in the player's space and blends the body
 * toward it.
 */
#include "Player/LocomotionSystem/States/WalkState.h"

#include "GameSystems/DebugService/DebugService.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/LocomotionSystem/States/MovingPlatformState.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::States::WalkState;
BIRDTOWN_REGISTER_COMPONENT(WalkState)

namespace Velmora::VR::Locomotion::States
{

// Both may be null: OnUpdate then uses a speed of 2.33 or leaves the animation alone.
void WalkState::Construct(DebugService* debugService, PlayerAnimator* playerAnimator)
{
    _debugService = debugService;
    _playerAnimator = playerAnimator;
}

void WalkState::Serialize(Engine::Archive& archive)
{
    archive.Field("velocityLerpSpeed", _velocityLerpSpeed);
}

void WalkState::Initialize(Locomotion& locomotion)
{
    _locomotion = &locomotion;
    _flyState = locomotion.GetState<FlyState>();
    _movingPlatformState = locomotion.GetState<MovingPlatformState>();
}

void WalkState::OnDestroy()
{
    // The tween must not go on changing the capsule once this component is gone.
    _bellyTween.Kill();
}

bool WalkState::CanEnterState(const Engine::Vector2& /*input*/)
{
    const bool flying = _flyState != nullptr && _flyState->IsCanEnterOrActive;
    const bool onPlatform = _movingPlatformState != nullptr && _movingPlatformState->IsActive();
    if (!flying && _locomotion->IsGrounded() && !onPlatform)
    {
        _locomotion->UpdateLocomotionVelocity = true;
        // _isBellyActive holds the last radius asked for, true for the wide one. Tweens start only
        // when it flips, so repeated tests don't restart the half-second blend.
        if (_isBellyActive)
        {
            TweenBellyRadius(GroundBellyRadius);
            _isBellyActive = false;
        }
        return true;
    }
    if (!_isBellyActive)
    {
        TweenBellyRadius(AirBellyRadius);
        _isBellyActive = true;
    }
    return false;
}

void WalkState::TweenBellyRadius(float radius)
{
    Engine::CapsuleCollider* belly = _locomotion->BellyCollider();
    if (belly == nullptr)
        return;
    // A tween still running would race the new one over the radius.
    _bellyTween.Kill();
    // The callbacks look the capsule up at each step, since it may disappear before the tween
    // ends.
    Engine::Ref<Engine::CapsuleCollider> target(belly);
    _bellyTween = GetRuntime().Tweens().To([target] { return target.Get() != nullptr ? target->GetRadius() : 0.0f; },
                                           [target](float value)
                                           {
                                               if (Engine::CapsuleCollider* capsule = target.Get())
                                                   capsule->SetRadius(value);
                                           },
                                           radius, BellyTweenSeconds);
}

void WalkState::OnUpdate(const Engine::Vector2& input)
{
    Engine::Rigidbody* body = _locomotion->Rigidbody();
    if (body == nullptr)
        return;
    const float speed = _debugService != nullptr ? _debugService->DebugMovementSpeed() : 2.33f;
    // Each axis is clamped alone, so full diagonal input at 2.33 asks for about 3.3.
    const float sideways = Engine::Mathf::Clamp(input.x, -1.0f, 1.0f) * speed;
    const float forward = Engine::Mathf::Clamp(input.y, -1.0f, 1.0f) * speed;
    const Engine::Vector3 velocity = body->GetVelocity();
    // The current vertical speed goes into the target, so a turn about the vertical axis leaves
    // falling to gravity.
    const Engine::Vector3 local(sideways, velocity.y, forward);
    if (_playerAnimator != nullptr)
        _playerAnimator->UpdateAnimationMovementSpeed(local);
    const Engine::Vector3 target = _locomotion->GetTransform().GetRotation() * local;
    // The clamp stops a long frame from overshooting. With a delta of 0.02 and a lerp speed of 1,
    // each step closes 2% of the gap.
    const float t = Engine::Mathf::Clamp01(GetRuntime().GetTime().DeltaTime() * _velocityLerpSpeed);
    body->SetVelocity(velocity + (target - velocity) * t);
}

} // namespace Velmora::VR::Locomotion::States
