#pragma once
// The tank helicopter's delivery (id 5): it flies high over the tank point nearest the bird, re-choosing the
// point every second while the police need the tank, heads for it flat when far and turns side-on when near,
// and once over it lets the tank go (the tank falls onto the point) and flies home (ReturnToBase). A tank let
// go otherwise (knocked out while hanging) is dropped towards the chosen point too. On the tank helicopter's
// state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Police/Drones/DroneStates.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}
class DroneMovement;
class DroneReferences;
class IListenerRigSource;
class PoliceSpawner;
class TankHelicopterModule;

class TankHelicopterDeliveryState final : public Velmora::Actors::StateBase
{
public:
    // The flight's turn towards a destination `d` away: flat along it when farther than the threshold,
    // otherwise side-on to it.
    static Engine::Quaternion HeadingTo(const Engine::Vector3& d, float headingDistanceThreshold);

    void Construct(DroneReferences& droneReferences, DroneMovement& droneMovement, TankHelicopterModule& tankHelicopter,
                   IListenerRigSource* playerRig, PoliceSpawner* policeSpawner);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return DroneStateId(DroneStates::HelicopterFollow); }
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    void SetTargetDestination();
    void OnDestinationReached();
    void OnAllSoldiersKilled();
    Engine::Transform* NearestTankTarget() const { return _nearestTankTarget.Get(); }

private:
    void ReturnToBase();

    float _pursuitSpeed = 10.0f;
    float _headingDistanceThreshold = 7.0f; // metres
    float _heightOffset = 20.0f;            // metres above the tank point
    Engine::Ref<Engine::Transform> _nearestTankTarget;
    Engine::Ref<Engine::Transform> _rotationTarget;
    DroneReferences* _droneReferences = nullptr;
    DroneMovement* _droneMovement = nullptr;
    TankHelicopterModule* _tankHelicopter = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    PoliceSpawner* _policeSpawner = nullptr;
    Engine::ScopedConnection _endConnection;
    Engine::ScopedConnection _reachedConnection;
};
