#pragma once
// Owns the drag of the player's rigid body and its timed changes: a move action (move drag for a moment,
// then idle drag), a jump action, an air brake (drag 15 for half a second) and a freeze of the move drag;
// also switches the body's gravity. The drag values are set at start over the scene's. Routines run on the
// behaviour the caller names; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
}
class PlayerBody;

class PlayerRigidBodyHandler final : public Engine::Behaviour
{
public:
    static constexpr float AirBrakeDrag = 15.0f;
    static constexpr float AirBrakeSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void Serialize(Engine::Archive& archive) override;

    // Stops the running jump and move actions and starts a new move action.
    void EnableMoveActionDrag();
    void Jump(const Engine::Vector3& impulse);
    void SetJumpDrag();
    void SetMoveDrag();
    void SetIdleDrag();
    void SetFallDrag();
    void DisableGravity();
    void EnableGravity();

    Engine::Routine MoveActionRoutine();
    Engine::Routine JumpActionRoutine(bool isOnGroundAwait);
    // Leaves the drag at 15 when it ends; the next drag change takes it down.
    Engine::Routine AirBrakeRoutine();
    Engine::Routine FreezeRoutine(float seconds);

    bool IsSoftLandingEnabled = false;
    Engine::Ref<Engine::Rigidbody> PlayerRigidbody;
    float IdleDrag = 0.2f;
    float MoveDrag = 1.0f;
    float JumpDrag = 2.0f;
    float FallDrag = 2.0f;
    float MoveActionDuration = 0.01f; // seconds
    float JumpActionDuration = 1.0f;  // seconds
    Engine::Vector3 RigToCameraColliderCompensation{0.0f};
    Engine::RoutineHandle MoveAction;
    Engine::RoutineHandle JumpAction;

private:
    void SetDrag(float drag);

    Engine::Ref<PlayerBody> _playerBody;
};
