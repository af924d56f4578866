/*
 * Follows the platform reported by the event hub and blends the body toward walking velocity plus
 * platform velocity. The enter and exit events only set or clear the stored platform; the entry
 * test reads it together with the ground and flight state. Construct must run before OnEnable,
 * which subscribes to the hub and does nothing without one.
 */
#include "Player/LocomotionSystem/States/MovingPlatformState.h"

#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MovingPlatformState)

void MovingPlatformState::Construct(GameplayEventSystem* eventSystem, DebugService* debugService,
                                    Velmora::VR::Locomotion::PlayerAnimator* playerAnimator)
{
    _eventSystem = eventSystem;
    _debugService = debugService;
    _playerAnimator = playerAnimator;
}

void MovingPlatformState::Serialize(Engine::Archive& archive)
{
    archive.Field("velocityLerpSpeed", _velocityLerpSpeed);
}

void MovingPlatformState::OnEnable()
{
    if (_eventSystem == nullptr)
        return;
    _enterConnection = _eventSystem->OnMovingPlatformEnter.Subscribe([this](Engine::Rigidbody* rb)
                                                                     { OnMovingPlatformEnterHandler(rb); });
    _exitConnection = _eventSystem->OnMovingPlatformExit.Subscribe([this](Engine::Rigidbody* rb)
                                                                   { OnMovingPlatformExitHandler(rb); });
}

void MovingPlatformState::OnDisable()
{
    // Dropped here because OnEnable subscribes anew; platform changes are not followed while the
    // component is disabled.
    _enterConnection.Reset();
    _exitConnection.Reset();
}

void MovingPlatformState::OnMovingPlatformExitHandler(Engine::Rigidbody* rb)
{
    if (_platformRigidbody.Get() == rb)
        _platformRigidbody = nullptr;
}

bool MovingPlatformState::CanEnterState(const Engine::Vector2& /*input*/)
{
    return _locomotion->IsGrounded() && !_locomotion->IsFlying() && _platformRigidbody.Get() != nullptr;
}

void MovingPlatformState::OnUpdate(const Engine::Vector2& input)
{
    _isActive = true;
    Engine::Rigidbody* body = _locomotion->Rigidbody();
    Engine::Rigidbody* platform = _platformRigidbody.Get();
    // The exit event can clear the platform between the entry test and this update, so it is
    // checked again.
    if (body == nullptr || platform == nullptr)
        return;
    const float speed = _debugService != nullptr ? _debugService->DebugMovementSpeed() : 2.33f;
    const Engine::Vector3 velocity = body->GetVelocity();
    // Input y is forward, so it goes to z. The animator gets this local vector, without the
    // platform's share, so that merely riding does not look like walking.
    const Engine::Vector3 local(input.x * speed, velocity.y, input.y * speed);
    if (_playerAnimator != nullptr)
        _playerAnimator->UpdateAnimationMovementSpeed(local);
    const Engine::Vector3 target = _locomotion->GetTransform().GetRotation() * local + platform->GetVelocity();
    // With no input, on a platform moving at 3 along x, a body at rest gains 0.06 in a step of
    // 0.02 s at a rate of 1. The clamp stops a long frame from overshooting.
    const float t = Engine::Mathf::Clamp01(GetWorld().GetTime().DeltaTime() * _velocityLerpSpeed);
    body->SetVelocity(velocity + (target - velocity) * t);
}

void MovingPlatformState::OnExit()
{
    _isActive = false;
}
