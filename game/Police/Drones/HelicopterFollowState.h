#pragma once
// The police helicopter's pursuit (id 5): it keeps a point above the bird, shifted ahead of it and towards the
// helicopter's side, heads for the bird flat when far and turns its side to it when near, and flies home
// (ReturnToBase) when its crew is down or a star change leaves fewer than four. On the helicopter's state
// machine; main thread only.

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
class IHelicopterModule;
class IListenerRigSource;
class WantedSystem;

class HelicopterFollowState final : public Velmora::Actors::StateBase
{
public:
    struct Goal
    {
        Engine::Vector3 destination;
        Engine::Quaternion rotation;
    };
    // Where the helicopter at `helicopter` flies for the bird at `bird` facing `birdForward`, and how it turns.
    static Goal FollowGoal(const Engine::Vector3& bird, const Engine::Vector3& birdForward,
                           const Engine::Vector3& helicopter, float standOffDistance, float yAxisOffset,
                           float headingDistanceThreshold);

    void Construct(DroneReferences& droneReferences, DroneMovement& droneMovement, IListenerRigSource* playerRig,
                   WantedSystem* wantedSystem, IHelicopterModule& helicopter);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return DroneStateId(DroneStates::HelicopterFollow); }
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    void SetTargetDestination();
    void OnAllSoldiersKilled();
    void OnWantedLevelChanged(int previous, int next);

private:
    float _pursuitSpeed = 10.0f;
    float _standOffDistance = 10.0f;
    float _yAxisOffset = 5.0f;
    float _headingDistanceThreshold = 7.0f;
    Engine::Ref<Engine::Transform> _rotationTarget;
    DroneReferences* _droneReferences = nullptr;
    DroneMovement* _droneMovement = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    WantedSystem* _wantedSystem = nullptr;
    IHelicopterModule* _helicopter = nullptr;
    Engine::ScopedConnection _endConnection;
    Engine::ScopedConnection _wantedConnection;
};
