/*
 * SetTargetDestination picks a tank point and gives the movement its target and heading, and
 * OnUpdateState flies towards it each frame. An arrival leads to OnDestinationReached, which
 * releases the tank; the release comes back through OnEnd to OnAllSoldiersKilled, which does the
 * actual drop. That handler also serves releases begun elsewhere. Both paths share
 * _nearestTankTarget, so the tank is dropped at the point chosen last, and both finish in
 * ReturnToBase.
 */
#include "Police/Tank/TankHelicopterDeliveryState.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/PoliceSpawner.h"
#include "Police/Tank/TankHelicopterModule.h"
#include "Police/Tank/TankLandingModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankHelicopterDeliveryState)

Engine::Quaternion TankHelicopterDeliveryState::HeadingTo(const Engine::Vector3& d, float headingDistanceThreshold)
{
    // Squared lengths spare a square root. With a threshold of 7, d = (6, 0, 8) has 100 > 49 and
    // the look is along it; d = (3, 0, 0) has 9, and the cross product with up gives (0, 0, 3), a
    // quarter turn away. Height counts in the distance but is left out of both looks, so the
    // helicopter stays level.
    const Engine::Vector3 look = Engine::SqrMagnitude(d) > headingDistanceThreshold * headingDistanceThreshold
                                     ? Engine::Vector3(d.x, 0.0f, d.z)
                                     : Engine::Cross(d, Engine::Vectors::Up);
    // A point straight above or below leaves no horizontal direction to look along, so the
    // identity rotation stands in.
    return Engine::SqrMagnitude(look) > Engine::NormalizeEpsilon ? Engine::LookRotation(look, Engine::Vectors::Up)
                                                                 : Engine::Quaternions::Identity;
}

void TankHelicopterDeliveryState::Construct(DroneReferences& droneReferences, DroneMovement& droneMovement,
                                            TankHelicopterModule& tankHelicopter, IListenerRigSource* playerRig,
                                            PoliceSpawner* policeSpawner)
{
    _droneReferences = &droneReferences;
    _droneMovement = &droneMovement;
    _tankHelicopter = &tankHelicopter;
    _playerRig = playerRig;
    _policeSpawner = policeSpawner;
}

void TankHelicopterDeliveryState::Serialize(Engine::Archive& archive)
{
    archive.Field("_pursuitSpeed", _pursuitSpeed);
    archive.Field("_headingDistanceThreshold", _headingDistanceThreshold);
    archive.Field("_heightOffset", _heightOffset);
}

void TankHelicopterDeliveryState::OnInitializeState()
{
    // Made once and kept for later runs; SetTargetDestination turns this object, and the movement
    // takes its rotation target from it.
    _rotationTarget = &GetGameObject().GetScene().CreateGameObject("RotationTarget", &GetTransform()).GetTransform();
}

void TankHelicopterDeliveryState::OnStartState()
{
    // Both handlers are connected before the first destination is set, so no arrival can come
    // before there is a listener.
    _endConnection = _tankHelicopter->OnEnd.Subscribe([this] { OnAllSoldiersKilled(); });
    _reachedConnection = _droneMovement->OnDestinationReached.Subscribe([this] { OnDestinationReached(); });
    _droneMovement->SetSpeed(_pursuitSpeed);
    _droneMovement->SetRotationTarget(_rotationTarget.Get());
    SetTargetDestination();
}

Engine::Routine TankHelicopterDeliveryState::StepByStep()
{
    while (true)
    {
        // The wait comes first because OnStartState has already chosen a point. When the need
        // ends, the last destination stays and the flight to it goes on.
        Engine::WaitForSeconds second(1.0f);
        co_await second;
        if (_policeSpawner != nullptr && _policeSpawner->IsTankNeed())
            SetTargetDestination();
    }
}

void TankHelicopterDeliveryState::OnUpdateState(float delta)
{
    _droneMovement->UpdateMovement(delta);
    _droneMovement->UpdateRotation();
}

void TankHelicopterDeliveryState::OnEndState(bool)
{
    // Disconnected first, so that a release or an arrival after this state can't drop the tank or
    // change the state from here.
    _endConnection.Reset();
    _reachedConnection.Reset();
    if (_droneMovement != nullptr)
    {
        _droneMovement->ResetSpeed();
        _droneMovement->SetRotationTarget(nullptr);
    }
}

void TankHelicopterDeliveryState::SetTargetDestination()
{
    const Engine::Transform* bird = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    // Leaving early keeps the former point, destination and heading.
    if (bird == nullptr || body == nullptr || _policeSpawner == nullptr)
        return;
    // Stored before the null test: if the spawner has no point, the old one is forgotten and
    // OnDestinationReached then does nothing, though the movement keeps its last target.
    _nearestTankTarget = _policeSpawner->GetNearestTankPoint(bird->GetPosition());
    const Engine::Transform* point = _nearestTankTarget.Get();
    if (point == nullptr)
        return;
    const Engine::Vector3 destination = point->GetPosition() + Engine::Vectors::Up * _heightOffset;
    _droneMovement->SetTarget(destination);
    if (Engine::Transform* rotation = _rotationTarget.Get())
        rotation->SetRotation(HeadingTo(destination - body->GetPosition(), _headingDistanceThreshold));
}

void TankHelicopterDeliveryState::OnDestinationReached()
{
    const Engine::Transform* point = _nearestTankTarget.Get();
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    if (point == nullptr || body == nullptr)
        return;
    Engine::Vector3 flat = body->GetPosition() - point->GetPosition();
    // Height is ignored because the helicopter hovers _heightOffset above the point. An offset of
    // (0.6, 20, 0.6) counts as 0.72 and passes, while (0.8, 20, 0.8) counts as 1.28 and the tank
    // stays attached.
    flat.y = 0.0f;
    if (Engine::SqrMagnitude(flat) > 1.0f)
        return;
    // The release raises OnEnd, whose handler drops the tank onto the point and sends the helicopter home.
    _tankHelicopter->DeattachTank();
    ReturnToBase();
}

void TankHelicopterDeliveryState::OnAllSoldiersKilled()
{
    // The spawner, the tank or its landing module may be missing; the drop is then skipped, but
    // the helicopter still goes home.
    if (_policeSpawner != nullptr)
        if (Velmora::Actors::Actor* tank = _policeSpawner->Tank())
            if (TankLandingModule* landing = nullptr; tank->TryGetModule(landing))
                landing->Drop(_nearestTankTarget.Get());
    ReturnToBase();
}

void TankHelicopterDeliveryState::ReturnToBase()
{
    // One delivery can call this twice, from the OnEnd handler and again after the release. The
    // test lets only a helicopter still in this state change, so the later call doesn't restart
    // the flight home.
    if (StateMachine()->IsState(StateID()))
        StateMachine()->ChangeState(DroneStateId(DroneStates::ReturnToBase));
}
