/*
 * Runs the player's body by handing each physics step to a list of states and each frame to the
 * camera input. Awake indexes the states by type, initialises them, records the default drag and
 * gravity and then switches the body on. A physics step probes the ground, tests and updates the
 * states in list order, runs their exits and adds gravity last, so the flags the states set take
 * effect in the same step. Switching the body off stops the physics pass but not the camera. The
 * velocity kept in Update and at switch-off ties the two halves together.
 */
#include "Player/LocomotionSystem/Locomotion.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/FlyPrototype/FlyingController.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/LocomotionSystem/LocomotionState.h"
#include "Player/LocomotionSystem/NonVrLocomotionRig.h"
#include "Player/PlayerLocal/CameraShaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Injection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::Locomotion;
BIRDTOWN_REGISTER_COMPONENT(Locomotion)

namespace Velmora::VR::Locomotion
{

void Locomotion::Serialize(Engine::Archive& archive)
{
    archive.Field("UpdateLocomotionVelocity", UpdateLocomotionVelocity);
    archive.Field("states", _states);
    archive.Field("groundMask", _groundMask);
    archive.Field("gravity", _gravity);
    archive.Field("_cameraUpDownRange", _cameraUpDownRange);
    archive.Field("locomotionRig", _locomotionRig);
    archive.Field("rigidbody", _rigidbody);
    archive.Field("bodyCollider", _bodyCollider);
    archive.Field("bellyCollider", _bellyCollider);
    archive.Field("speedometer", _speedometer);
    archive.Field("FlyingController", _flyingController);
    archive.Field("_playerCamera", _playerCamera);
    archive.Field("CameraShaker", _cameraShaker);
    archive.Field("UseGravity", _useGravity);
    archive.Field("HandsRadiusMultiplier", HandsRadiusMultiplier);
}

void Locomotion::Awake()
{
    // Starts from the yaw placed in the scene; otherwise the first Update would turn the body to
    // zero.
    _horizontalRotation = Engine::EulerAngles(GetTransform().GetRotation()).y;

    _typedStates.clear();
    for (const Engine::Ref<LocomotionState>& ref : _states)
    {
        LocomotionState* state = ref.Get();
        if (state == nullptr)
            continue;
        // The key is the state's actual class, not the base class, which is why GetState finds
        // exact types only. Emplace refuses a second entry with the same key.
        if (!_typedStates.emplace(typeid(*state), state).second)
        {
            // The body stays off: two states of one type would fight over the same flags.
            Engine::Log::Error("[Locomotion] Two locomotion states of type {} on '{}'",
                               Engine::TypeNameOf(typeid(*state)), GetGameObject().GetName());
            return;
        }
    }
    // A separate pass, so a state may look up any other through GetState while initialising,
    // whatever their order in the list.
    for (const Engine::Ref<LocomotionState>& ref : _states)
        if (LocomotionState* state = ref.Get())
            state->Initialize(*this);
    // A step adds each state at most once, so this capacity spares FixedUpdate any allocation.
    _exitedStates.reserve(_typedStates.size());

    _allColliders.clear();
    Engine::GameObject& root = GetGameObject();
    for (Engine::Collider* collider : root.GetComponentsInChildren<Engine::Collider>(false))
        _allColliders.emplace_back(collider);

    // Recorded before any state has run, so RestoreDrag and RestoreGravity return to the
    // configured values and not to ones a state has set.
    if (Engine::Rigidbody* body = _rigidbody.Get())
        _defaultDrag = body->GetDrag();
    _defaultGravity = _gravity;

    // The body counts as off until here, so this call writes the kept velocity, which is zero at
    // this point.
    SetLocomotionActivity(true, true);
    if (_playerInputFacade != nullptr)
        _playerInputFacade->Enable();
}

Engine::Vector2 Locomotion::MovementInput() const
{
    return _playerInputFacade != nullptr ? _playerInputFacade->MovementInput() : Engine::Vector2(0.0f);
}

void Locomotion::FixedUpdate()
{
    if (!_isActive)
        return;

    // Cleared first, so a body without a rig or ground point counts as airborne. The probe runs
    // before the states, which then see this step's result. One result slot is enough because only
    // "more than none" matters.
    _isGrounded = false;
    if (NonVrLocomotionRig* rig = _locomotionRig.Get(); rig != nullptr && rig->GroundPoint() != nullptr)
        _isGrounded = Engine::Physics::OverlapSphereNonAlloc(*this, rig->GroundPoint()->GetPosition(), 0.1f,
                                                             _groundCheckResults, {_groundMask}) > 0;

    _exitedStates.clear();
    for (const Engine::Ref<LocomotionState>& ref : _states)
    {
        LocomotionState* state = ref.Get();
        if (state == nullptr)
            continue;
        // Read before the test below overwrites the flag; it tells whether the state ran in the
        // previous step.
        const bool wasRunning = state->IsCanEnterOrActive;
        const Engine::Vector2 input = MovementInput();
        state->IsCanEnterOrActive = state->CanEnterState(input);
        bool running = false;
        if (state->IsCanEnterOrActive)
        {
            state->OnUpdate(input);
            // Read again because OnUpdate may clear the flag to end its own state. A state that
            // was running then exits in this same step.
            running = state->IsCanEnterOrActive;
        }
        if (wasRunning && !running)
            _exitedStates.push_back(state);
    }
    // Exits wait until every state has updated, so what an exit writes to shared body settings has
    // the last word over this step's updates.
    for (LocomotionState* state : _exitedStates)
        state->OnExit();

    // Both switches must be on: the first is set by the movement states, the second through
    // SetUseGravity. Acceleration mode makes the pull independent of the body's mass.
    if (UpdateLocomotionVelocity && _useGravity)
        if (Engine::Rigidbody* body = _rigidbody.Get())
            body->AddForce(_gravity, Engine::ForceMode::Acceleration);
}

void Locomotion::Update()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    // Only a running body records its velocity: while off the body is kinematic, and the value kept at
    // switch-off is what switching on gives back.
    if (_isActive && body != nullptr)
        _lastFrameActiveVelocity = body->GetVelocity();

    const float dt = GetWorld().GetTime().DeltaTime();
    const Engine::Vector2 cameraInput =
        _playerInputFacade != nullptr ? _playerInputFacade->CameraInput() : Engine::Vector2(0.0f);

    // Input is read as degrees per second: 60 over a frame of 0.02 s turns 1.2 degrees.
    _horizontalRotation += cameraInput.x * dt;
    const Engine::Quaternion yaw = Engine::Euler(0.0f, _horizontalRotation, 0.0f);
    GetTransform().SetRotation(yaw);

    // Subtracted, so positive input lowers the pitch angle. The stored angle itself is clamped, so
    // input held against the limit does not pile up and reversing responds at once. Pitch goes to
    // the camera pivot alone, which keeps the body upright.
    _verticalRotation -= cameraInput.y * dt;
    _verticalRotation = Engine::Mathf::Clamp(_verticalRotation, -_cameraUpDownRange, _cameraUpDownRange);
    if (Engine::Transform* camera = _playerCamera.Get())
        camera->SetLocalRotation(Engine::Euler(_verticalRotation, 0.0f, 0.0f));
}

void Locomotion::OnCollisionEnter(const Engine::Collision& collision)
{
    OnCollision.Invoke(collision);
}

void Locomotion::SetLocomotionActivity(bool active, bool affectColliders)
{
    Engine::Rigidbody* body = _rigidbody.Get();
    // True only on the change from on to off. Worked out before _isActive changes, and it keeps a
    // repeated switch-off from replacing the kept velocity with that of a kinematic body.
    const bool recordVelocity = _isActive && !active;
    if (body != nullptr && recordVelocity)
        _lastFrameActiveVelocity = body->GetVelocity();
    _isActive = active;
    // Without this flag the colliders keep their current state and only the rigidbody changes.
    if (affectColliders)
        for (const Engine::Ref<Engine::Collider>& collider : _allColliders)
            if (Engine::Collider* c = collider.Get())
                c->SetEnabled(active);
    if (body != nullptr)
    {
        // Dynamic first: a kinematic body takes no velocity, and the kept one must reach the moving body.
        body->SetIsKinematic(!active);
        // A body moving at (3, 0, 0) stores that on switch-off, skips this write, and gets (3, 0,
        // 0) back when switched on.
        if (!recordVelocity)
            body->SetVelocity(_lastFrameActiveVelocity);
    }
}

void Locomotion::SetDrag(float drag)
{
    if (Engine::Rigidbody* body = _rigidbody.Get())
        body->SetDrag(drag);
}

void Locomotion::RestoreDrag()
{
    SetDrag(_defaultDrag);
}

void Locomotion::ToggleFlyState(bool enable)
{
    // Set before the event, so listeners that ask IsFlying already get the new value.
    _isFlying = enable;
    OnFlyStateChanged.Invoke(enable);
}

void Locomotion::IgnoreBodyCollider(Engine::Collider& colliderToIgnore)
{
    if (Engine::CapsuleCollider* body = _bodyCollider.Get())
        Engine::Physics::IgnoreCollision(colliderToIgnore, *body);
    if (Engine::CapsuleCollider* belly = _bellyCollider.Get())
        Engine::Physics::IgnoreCollision(colliderToIgnore, *belly);
}

void Locomotion::Teleport(const Engine::Vector3& position)
{
    // Transform and rigidbody are both moved, so rendering and physics agree at once. Zeroing the
    // velocity stops the old motion from carrying on at the destination.
    GetTransform().SetPosition(position);
    if (Engine::Rigidbody* body = _rigidbody.Get())
    {
        body->SetPosition(position);
        body->SetVelocity(Engine::Vector3(0.0f));
    }
}

void Locomotion::ResetAllForces()
{
    if (Engine::Rigidbody* body = _rigidbody.Get())
        body->SetVelocity(Engine::Vector3(0.0f));
}

Engine::Vector3 Locomotion::GroundPoint() const
{
    NonVrLocomotionRig* rig = _locomotionRig.Get();
    // Falls back to the body's own origin when the rig or its ground point is missing.
    return rig != nullptr && rig->GroundPoint() != nullptr ? rig->GroundPoint()->GetPosition()
                                                           : GetTransform().GetPosition();
}

bool Locomotion::IsMoving() const
{
    Engine::Rigidbody* body = _rigidbody.Get();
    // The threshold is a squared speed: 0.0001 means 0.01 units per second, which filters out
    // residual jitter.
    return body != nullptr && Engine::SqrMagnitude(body->GetVelocity()) > 0.0001f;
}

float Locomotion::ScaleFactor() const
{
    const float scaleY = GetTransform().GetLossyScale().y;
    // A scale of 1 gives 2 and a scale of 0.5 gives 4. Zero stands for a flattened body, and the
    // scaled getters test for it before dividing.
    return scaleY != 0.0f ? 2.0f / scaleY : 0.0f;
}

float Locomotion::ScaledColliderHeight() const
{
    Engine::CapsuleCollider* body = _bodyCollider.Get();
    const float factor = ScaleFactor();
    // Amounts to height times scale over two: a height of 1 at scale 0.5 has factor 4 and gives
    // 0.25.
    return body != nullptr && factor != 0.0f ? body->GetHeight() / factor : 0.0f;
}

float Locomotion::ScaledColliderRadius() const
{
    Engine::CapsuleCollider* body = _bodyCollider.Get();
    const float factor = ScaleFactor();
    return body != nullptr && factor != 0.0f ? body->GetRadius() / factor : 0.0f;
}

Engine::Vector3 Locomotion::ColliderPosition() const
{
    Engine::CapsuleCollider* belly = _bellyCollider.Get();
    // The capsule's centre is local to its own object, so that object's transform takes it to
    // world space.
    return belly != nullptr ? belly->GetTransform().TransformPoint(belly->GetCenter()) : GetTransform().GetPosition();
}

Engine::Transform* Locomotion::LocomotionRigTransform()
{
    NonVrLocomotionRig* rig = _locomotionRig.Get();
    return rig != nullptr ? &rig->GetTransform() : nullptr;
}

} // namespace Velmora::VR::Locomotion
