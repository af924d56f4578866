#pragma once
// The base of every idle state: owns the idle point (where and facing which way the idle activity happens,
// the place return-to-idle and stand-up send the actor back to) and turns the head toward the bird while
// the sensor sees it. Usable by itself with the id 0. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "NPC/States/ActorStates.h"
#include "NPC/States/IPlayerAreaSensor.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

namespace Velmora::Actors
{
class AttentionModule;
}

namespace Velmora::Zoo::Actors
{

class IdleStateBase : public Velmora::Actors::StateBase
{
public:
    // The sensor and the bird may be absent (an actor without sensing, a scene without the bird).
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   Velmora::VR::Locomotion::Locomotion* locomotion)
    {
        ConstructBase(sensorModule, attentionModule, locomotion);
    }
    void Serialize(Engine::Archive&) override {}
    void OnDestroy() override;

    int StateID() const override { return _stateID; }
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    virtual Engine::Transform* TargetPoint() const { return _targetPoint.Get(); }
    bool HasStartedOnce() const { return _hasStartedOnce; }
    bool IsWatchingDetection() const { return _detectedConnection || _lostConnection; }

protected:
    explicit IdleStateBase(int stateID = ActorStatesBase::Idle) : _stateID(stateID) {}
    void ConstructBase(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                       Velmora::VR::Locomotion::Locomotion* locomotion);
    // Puts the idle point at the pose of `where` (the animated root when the state initialises).
    void PlaceIdlePoint(const Engine::Transform& where);

    virtual void OnPlayerEnterArea();
    virtual void OnPlayerExitArea();
    virtual void OnPlayerDetected();
    virtual void OnPlayerLost();

    Velmora::Actors::AttentionModule* _attentionModule = nullptr;

private:
    void StopWatchingDetection();
    Engine::Transform* BirdTransform() const;

    int _stateID;
    Engine::InterfaceRef<IPlayerAreaSensor> _sensorModule;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _locomotion;
    Engine::Ref<Engine::Transform> _targetPoint;
    bool _hasStartedOnce = false;
    Engine::EventConnection _enterConnection;
    Engine::EventConnection _exitConnection;
    Engine::EventConnection _detectedConnection;
    Engine::EventConnection _lostConnection;
};

} // namespace Velmora::Zoo::Actors
