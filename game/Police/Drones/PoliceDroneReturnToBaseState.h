#pragma once
// The drone's return (id 3): it flies back to where it stood when its state machine started and, once its
// body is within a metre of that base, goes idle there. On the drone's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Police/Drones/DroneStates.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}
class DroneMovement;
class DroneReferences;

class PoliceDroneReturnToBaseState final : public Velmora::Actors::StateBase
{
public:
    void Construct(DroneMovement& droneMovement, DroneReferences& droneReferences);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return DroneStateId(DroneStates::ReturnToBase); }
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    Engine::Transform* Base() const { return _baseTransform.Get(); }

private:
    void OnDestinationReached();

    float _speed = 10.0f;
    Engine::Ref<Engine::Transform> _baseTransform;
    DroneMovement* _droneMovement = nullptr;
    DroneReferences* _droneReferences = nullptr;
    Engine::ScopedConnection _reachedConnection;
};
