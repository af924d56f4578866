/*
 * Flies a drone back to a remembered base pose and then makes it idle. OnInitializeState stores
 * the pose in a scene object, OnStartState makes that object the movement's target, and
 * OnUpdateState drives the flight. When the movement reports its destination reached, the body's
 * own distance decides whether the state changes to Idle. OnEndState undoes what could affect the
 * next state.
 */
#include "Police/Drones/PoliceDroneReturnToBaseState.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PoliceDroneReturnToBaseState)

void PoliceDroneReturnToBaseState::Construct(DroneMovement& droneMovement, DroneReferences& droneReferences)
{
    _droneMovement = &droneMovement;
    _droneReferences = &droneReferences;
}

void PoliceDroneReturnToBaseState::Serialize(Engine::Archive& archive)
{
    archive.Field("_speed", _speed);
}

void PoliceDroneReturnToBaseState::OnInitializeState()
{
    Engine::Transform& base = GetGameObject().GetScene().CreateGameObject("Base", &GetTransform()).GetTransform();
    // The pose comes from the physics body, the same source that the arrival test measures from.
    if (const Engine::Rigidbody* body = _droneReferences->Rigidbody())
        base.SetPositionAndRotation(body->GetPosition(), body->GetRotation());
    _baseTransform = &base;
}

void PoliceDroneReturnToBaseState::OnStartState()
{
    _droneMovement->SetUpdateFrequency(1.0f);
    if (Engine::Transform* base = _baseTransform.Get())
        _droneMovement->SetTarget(*base);
    _reachedConnection = _droneMovement->OnDestinationReached.Subscribe([this] { OnDestinationReached(); });
    _droneMovement->SetSpeed(_speed);
}

void PoliceDroneReturnToBaseState::OnUpdateState(float delta)
{
    _droneMovement->UpdateMovement(delta);
    _droneMovement->UpdateRotation();
}

void PoliceDroneReturnToBaseState::OnDestinationReached()
{
    // The distance is compared squared: an offset of (0.6, 0, 0.8) gives 0.36 + 0.64 = 1 and
    // counts as home, while (1, 0, 1) gives 2 and does not. A limit of 2 metres would need 4 here.
    // On a miss the state stays and waits for the next report.
    const Engine::Transform* base = _baseTransform.Get();
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    // The body itself must be home, not only the point it follows.
    if (base != nullptr && body != nullptr && Engine::SqrMagnitude(body->GetPosition() - base->GetPosition()) <= 1.0f)
        StateMachine()->ChangeState(DroneStateId(DroneStates::Idle));
}

void PoliceDroneReturnToBaseState::OnEndState(bool)
{
    // Left connected, the handler could send the drone idle from another state that passes close
    // to the base.
    _reachedConnection.Reset();
    if (_droneMovement != nullptr)
    {
        _droneMovement->SetUpdateFrequency(1.0f);
        _droneMovement->SetRotationTarget(nullptr);
    }
}
