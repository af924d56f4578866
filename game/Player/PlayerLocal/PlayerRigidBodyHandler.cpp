/*
 * Applies drag, gravity and jump velocity to the rigid body that Awake finds on this object. The
 * setters apply a stored drag value at once, while the routines change drag, wait, and then
 * restore a value. Since they all share the same drag fields and the same body, the last write
 * wins, so a pending routine can replace a drag set after it began.
 */
#include "Player/PlayerLocal/PlayerRigidBodyHandler.h"

#include "Player/PlayerLocal/PlayerBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerRigidBodyHandler)

void PlayerRigidBodyHandler::Serialize(Engine::Archive& archive)
{
    archive.Field("IsSoftLandingEnabled", IsSoftLandingEnabled);
    archive.Field("IdleDrag", IdleDrag);
    archive.Field("MoveDrag", MoveDrag);
    archive.Field("JumpDrag", JumpDrag);
    archive.Field("FallDrag", FallDrag);
    archive.Field("MoveActionDuration", MoveActionDuration);
    archive.Field("JumpActionDuration", JumpActionDuration);
    archive.Field("RigToCameraColliderCompensation", RigToCameraColliderCompensation);
    archive.Field("_playerBody", _playerBody);
}

void PlayerRigidBodyHandler::Awake()
{
    PlayerRigidbody = GetComponent<Engine::Rigidbody>();
}

void PlayerRigidBodyHandler::Start()
{
    IdleDrag = 0.2f;
    MoveDrag = 1.0f;
    JumpDrag = 2.0f;
    FallDrag = 2.0f;
    MoveActionDuration = 0.01f;
    JumpActionDuration = 1.0f;
}

void PlayerRigidBodyHandler::SetDrag(float drag)
{
    if (Engine::Rigidbody* body = PlayerRigidbody.Get())
        body->SetDrag(drag);
}

void PlayerRigidBodyHandler::EnableMoveActionDrag()
{
    // Both actions end by setting idle drag, so one left running would cut the new move action
    // short.
    StopRoutine(JumpAction);
    StopRoutine(MoveAction);
    MoveAction = StartRoutine(MoveActionRoutine());
}

void PlayerRigidBodyHandler::Jump(const Engine::Vector3& impulse)
{
    // A move action still waiting would put idle drag back over the jump drag set next.
    StopRoutine(MoveAction);
    SetDrag(JumpDrag);
    if (Engine::Rigidbody* body = PlayerRigidbody.Get())
        body->AddForce(impulse, Engine::ForceMode::VelocityChange);
}

void PlayerRigidBodyHandler::SetJumpDrag()
{
    SetDrag(JumpDrag);
}

void PlayerRigidBodyHandler::SetMoveDrag()
{
    SetDrag(MoveDrag);
}

void PlayerRigidBodyHandler::SetIdleDrag()
{
    SetDrag(IdleDrag);
}

void PlayerRigidBodyHandler::SetFallDrag()
{
    SetDrag(FallDrag);
}

void PlayerRigidBodyHandler::DisableGravity()
{
    if (Engine::Rigidbody* body = PlayerRigidbody.Get())
        body->SetUseGravity(false);
}

void PlayerRigidBodyHandler::EnableGravity()
{
    if (Engine::Rigidbody* body = PlayerRigidbody.Get())
        body->SetUseGravity(true);
}

Engine::Routine PlayerRigidBodyHandler::MoveActionRoutine()
{
    SetDrag(MoveDrag);
    Engine::WaitForSeconds wait(MoveActionDuration);
    co_await wait;
    SetDrag(IdleDrag);
}

Engine::Routine PlayerRigidBodyHandler::JumpActionRoutine(bool isOnGroundAwait)
{
    SetDrag(JumpDrag);
    if (isOnGroundAwait)
    {
        // Just after take-off the body can still count as on the ground, which would end the wait
        // below at once.
        Engine::WaitForSeconds settle(0.2f);
        co_await settle;
        const Engine::Ref<PlayerBody> body = _playerBody;
        // A destroyed body also ends the wait, so the routine cannot hang on it.
        Engine::WaitUntil grounded([body] { return body.Get() == nullptr || body.Get()->IsOnGround; });
        co_await grounded;
    }
    else
    {
        Engine::WaitForSeconds wait(JumpActionDuration);
        co_await wait;
    }
    SetDrag(IdleDrag);
}

Engine::Routine PlayerRigidBodyHandler::AirBrakeRoutine()
{
    PlayerBody* body = _playerBody.Get();
    if (body == nullptr)
        co_return;
    const Engine::Ref<PlayerBody> bodyRef = body;
    body->IsAirBrakeEnabled = true;
    // IdleDrag itself is raised, so a SetIdleDrag during the brake also applies 15. With the start
    // values it goes from 0.2 to 15 and back to 0.2.
    const float remembered = IdleDrag;
    IdleDrag = AirBrakeDrag;
    SetDrag(AirBrakeDrag);
    Engine::WaitForSeconds wait(AirBrakeSeconds);
    co_await wait;
    IdleDrag = remembered;
    // Looked up again through the reference because the body may have been destroyed during the
    // wait.
    if (PlayerBody* alive = bodyRef.Get())
        alive->IsAirBrakeEnabled = false;
}

Engine::Routine PlayerRigidBodyHandler::FreezeRoutine(float seconds)
{
    const float remembered = MoveDrag;
    while (seconds > 0.0f)
    {
        seconds -= GetRuntime().GetTime().DeltaTime();
        // Only the stored value changes; the rigid body feels it when move drag is next applied.
        // With 0.05 s and frames of 0.02 s the loop runs three times; zero or less skips it.
        MoveDrag = 100.0f;
        Engine::WaitForNextFrame frame;
        co_await frame;
    }
    MoveDrag = remembered;
}
