/*
 * Carries a jump press to the physics step through two flags. OnJump sets _hasJumped, the entry
 * test lets it through, and OnUpdate spends it on one impulse and sets IsJumped, which closes the
 * test until a landing contact clears it. Construct must run before Initialize, or no press is
 * subscribed.
 */
#include "Player/LocomotionSystem/States/JumpState.h"

#include "Player/Input/IPlayerInputFacade.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::States::JumpState;
BIRDTOWN_REGISTER_COMPONENT(JumpState)

namespace Velmora::VR::Locomotion::States
{

void JumpState::Serialize(Engine::Archive& archive)
{
    archive.Field("flyState", _flyState);
    archive.Field("_landStopLayerMask", _landStopLayerMask);
    archive.Field("jumpPower", _jumpPower);
}

void JumpState::Initialize(Locomotion& locomotion)
{
    _locomotion = &locomotion;
    _landedConnection = locomotion.OnCollision.Subscribe([this](const Engine::Collision& c) { OnLanded(c); });
    if (_playerInputFacade != nullptr)
        _jumpConnection = _playerInputFacade->JumpPressed().Subscribe([this] { OnJump(); });
}

void JumpState::OnDestroy()
{
    _landedConnection.Reset();
    _jumpConnection.Reset();
}

bool JumpState::CanEnterState(const Engine::Vector2& /*input*/)
{
    FlyState* flyState = _flyState.Get();
    // With all conditions met the answer is the press itself, so an idle bird does not enter. An
    // unset flight state counts as not flying.
    if (CanJump && !IsJumped && (flyState == nullptr || !flyState->IsFlying()))
        return _hasJumped;
    // A press that comes while jumping is not allowed is dropped, not kept for later.
    _hasJumped = false;
    return false;
}

void JumpState::OnUpdate(const Engine::Vector2& /*input*/)
{
    IsJumped = true;
    if (Engine::Rigidbody* body = _locomotion->Rigidbody())
        body->AddForce(Engine::Vectors::Up * _jumpPower, Engine::ForceMode::Impulse);
    _hasJumped = false;
}

void JumpState::OnLanded(const Engine::Collision& collision)
{
    Engine::GameObject* other = collision.GetGameObject();
    if (other != nullptr && Engine::LayerMask::Contains(_landStopLayerMask, other->GetLayer()))
    {
        // A press still waiting at the moment of landing is dropped too, so the contact itself
        // cannot set off a new jump.
        _hasJumped = false;
        IsJumped = false;
    }
}

} // namespace Velmora::VR::Locomotion::States
