/*
 * Applies heavier gravity and its own drag in each step of a fall, and takes them back when the
 * state exits or at a landing contact. Initialize must run before the entry test and the update,
 * as it stores the locomotion, the flight state and the base gravity they use.
 */
#include "Player/LocomotionSystem/States/FallState.h"

#include "Player/FlyPrototype/FlyingController.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"
#include "Player/LocomotionSystem/States/FlyState.h"

#include "engine/physics/Collision.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::States::FallState;
BIRDTOWN_REGISTER_COMPONENT(FallState)

namespace Velmora::VR::Locomotion::States
{

void FallState::Serialize(Engine::Archive& archive)
{
    archive.Field("_flyingController", _flyingController);
    archive.Field("gravityMultiplier", _gravityMultiplier);
    archive.Field("drag", _drag);
    // Pausing the editor has no meaning outside it; the flag is kept for the data only.
    archive.Field("usePause", _usePause);
}

void FallState::Initialize(Locomotion& locomotion)
{
    _locomotion = &locomotion;
    _flyState = locomotion.GetState<FlyState>();
    // Read once, so that OnUpdate scales a fixed base. Scaling the current gravity instead would
    // double it again in each step.
    _defaultGravity = locomotion.Gravity();
    _landedConnection = locomotion.OnCollision.Subscribe([this](const Engine::Collision& c) { OnLanded(c); });
}

void FallState::OnDestroy()
{
    _landedConnection.Reset();
}

bool FallState::CanEnterState(const Engine::Vector2& /*input*/)
{
    if (_locomotion->IsGrounded() || _flyState == nullptr || _flyState->IsCanEnterOrActive || _flyState->IsFlying())
        return false;
    _locomotion->UpdateLocomotionVelocity = true;
    if (_playerAnimator != nullptr)
        _playerAnimator->SetFallingState(true);
    return true;
}

void FallState::OnUpdate(const Engine::Vector2& /*input*/)
{
    if (FlyingController* flying = _flyingController.Get())
        flying->CalculateMomentum();
    _locomotion->SetDrag(_drag);
    // With a base of -9.81 on y and the default multiplier of 2, the body falls at -19.62.
    _locomotion->SetGravity(_defaultGravity * _gravityMultiplier);
}

void FallState::OnExit()
{
    if (_playerAnimator != nullptr)
        _playerAnimator->SetFallingState(false);
    _locomotion->RestoreDrag();
    _locomotion->RestoreGravity();
}

void FallState::OnLanded(const Engine::Collision& /*collision*/)
{
    // The subscription also delivers contacts outside a fall. While flight can enter or is active,
    // its drag and gravity are left alone.
    if (_flyState != nullptr && !_flyState->IsCanEnterOrActive)
    {
        _locomotion->RestoreDrag();
        _locomotion->RestoreGravity();
    }
}

} // namespace Velmora::VR::Locomotion::States
