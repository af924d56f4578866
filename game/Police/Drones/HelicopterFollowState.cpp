/*
 * Keeps a helicopter near the bird by working out a new goal before each movement step. FollowGoal
 * does the geometry from plain values; SetTargetDestination feeds it the current positions, sends
 * the destination to the movement module and puts the rotation on a helper object that the module
 * turns towards. Either the helicopter's end event or a low wanted level sends the machine back to
 * base.
 */
#include "Police/Drones/HelicopterFollowState.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/IHelicopterModule.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HelicopterFollowState)

HelicopterFollowState::Goal HelicopterFollowState::FollowGoal(const Engine::Vector3& bird,
                                                              const Engine::Vector3& birdForward,
                                                              const Engine::Vector3& helicopter, float standOffDistance,
                                                              float yAxisOffset, float headingDistanceThreshold)
{
    const Engine::Vector3 d = bird - helicopter;
    const Engine::Vector3 n = Engine::Normalize(d);
    Goal goal;
    // With a stand-off of 20, an offset of 30 and the bird at the origin facing +z: a helicopter
    // at z = -50 has n = +z, the two stand-off terms cancel and the goal is 30 above the bird.
    // From z = +50 they add up, giving a goal 30 up and 40 ahead.
    goal.destination = bird + Engine::Vectors::Up * yAxisOffset + birdForward * standOffDistance - n * standOffDistance;
    // Farther than the threshold it faces the bird, kept level; nearer, it turns side-on. With d =
    // (0, 0, 10) and a threshold of 15, 100 is not above 225, so it looks along (-10, 0, 0).
    const Engine::Vector3 look = Engine::SqrMagnitude(d) > headingDistanceThreshold * headingDistanceThreshold
                                     ? Engine::Vector3(d.x, 0.0f, d.z)
                                     : Engine::Cross(d, Engine::Vectors::Up);
    // Directly above or below the bird both look vectors are zero and give no direction, hence the
    // fallback.
    goal.rotation = Engine::SqrMagnitude(look) > Engine::NormalizeEpsilon
                        ? Engine::LookRotation(look, Engine::Vectors::Up)
                        : Engine::Quaternions::Identity;
    return goal;
}

void HelicopterFollowState::Construct(DroneReferences& droneReferences, DroneMovement& droneMovement,
                                      IListenerRigSource* playerRig, WantedSystem* wantedSystem,
                                      IHelicopterModule& helicopter)
{
    _droneReferences = &droneReferences;
    _droneMovement = &droneMovement;
    _playerRig = playerRig;
    _wantedSystem = wantedSystem;
    _helicopter = &helicopter;
}

void HelicopterFollowState::Serialize(Engine::Archive& archive)
{
    archive.Field("_pursuitSpeed", _pursuitSpeed);
    archive.Field("_standOffDistance", _standOffDistance);
    archive.Field("_yAxisOffset", _yAxisOffset);
    archive.Field("_headingDistanceThreshold", _headingDistanceThreshold);
}

void HelicopterFollowState::OnInitializeState()
{
    // Made once and reused each time the state starts. It is a child of this object, but its world
    // rotation is rewritten with each new goal.
    _rotationTarget = &GetGameObject().GetScene().CreateGameObject("RotationTarget", &GetTransform()).GetTransform();
}

void HelicopterFollowState::OnStartState()
{
    _endConnection = _helicopter->SubscribeOnEnd([this] { OnAllSoldiersKilled(); });
    if (_wantedSystem != nullptr)
        _wantedConnection = _wantedSystem->OnWantedLevelChanged.Subscribe([this](int previous, int next)
                                                                          { OnWantedLevelChanged(previous, next); });
    _droneMovement->SetSpeed(_pursuitSpeed);
    _droneMovement->SetRotationTarget(_rotationTarget.Get());
    // Gives the movement a goal at once, so it does not start out with the previous state's
    // destination.
    SetTargetDestination();
}

void HelicopterFollowState::OnUpdateState(float delta)
{
    SetTargetDestination();
    _droneMovement->UpdateMovement(delta);
    _droneMovement->UpdateRotation();
}

void HelicopterFollowState::OnEndState(bool)
{
    // Disconnected first, so neither event can request a state change once this state has ended.
    _endConnection.Reset();
    _wantedConnection.Reset();
    if (_droneMovement != nullptr)
    {
        _droneMovement->ResetSpeed();
        _droneMovement->SetRotationTarget(nullptr);
    }
}

void HelicopterFollowState::OnAllSoldiersKilled()
{
    StateMachine()->ChangeState(DroneStateId(DroneStates::ReturnToBase));
}

void HelicopterFollowState::OnWantedLevelChanged(int, int next)
{
    // Only the new level counts: 4 keeps the pursuit going and 3 ends it, whatever the level was
    // before.
    if (next < 4)
        StateMachine()->ChangeState(DroneStateId(DroneStates::ReturnToBase));
}

void HelicopterFollowState::SetTargetDestination()
{
    const Engine::Transform* bird = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    // Without a bird or a body the last destination and rotation stay in force, and the update
    // still steps the movement.
    if (bird == nullptr || body == nullptr)
        return;
    const Goal goal = FollowGoal(bird->GetPosition(), bird->Forward(), body->GetPosition(), _standOffDistance,
                                 _yAxisOffset, _headingDistanceThreshold);
    _droneMovement->SetTarget(goal.destination);
    if (Engine::Transform* rotation = _rotationTarget.Get())
        rotation->SetRotation(goal.rotation);
}
