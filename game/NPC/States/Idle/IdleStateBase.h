#pragma once
// The base of every idle state: owns the idle point (where and facing which way the idle activity happens,
// the place return-to-idle and stand-up send the actor back to) and turns the head toward the bird while
// the sensor sees it, from an area entry to the area exit or the end of the state. Usable by itself with
// the id 0. Main thread only.

#include "Actors/Modules/Attention/IPlayerAreaSensor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Event.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"

#include <utility>
#include <vector>

class IListenerRigSource;
class SocketBase;
class Socketable;

namespace Engine
{
class Transform;
}

namespace Velmora::Actors
{
class AttentionModule;
class BodyReferencesModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class IdleStateBase : public Velmora::Actors::StateBase
{
public:
    IdleStateBase() : IdleStateBase(ActorStatesBase::Idle) {}

    // The sensor and the bird may be absent (an actor without sensing, a scene without the bird).
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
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
    bool IsWatchingArea() const { return static_cast<bool>(_enterConnection); }
    bool IsWatchingDetection() const { return _detectedConnection || _lostConnection; }

protected:
    explicit IdleStateBase(int stateID) : _stateID(stateID) {}
    void ConstructBase(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                       IListenerRigSource* playerRig);
    // Puts the idle point at the pose of `where` (the animated root when the state initialises).
    void PlaceIdlePoint(const Engine::Transform& where);

    virtual void OnPlayerEnterArea();
    virtual void OnPlayerExitArea();
    virtual void OnPlayerDetected();
    virtual void OnPlayerLost();

    // Listens to every socket of the body; OnAttach and OnDetach hear them.
    void WatchBodySockets(const Velmora::Actors::BodyReferencesModule& bodyReferences, bool attach, bool detach);
    void StopWatchingBodySockets();
    virtual void OnAttach(Socketable*, bool /*forced*/) {}
    virtual void OnDetach(Socketable*) {}
    // A prop taken from the actor: it fights, or flees when it has no fight in it.
    void ChangeToFight();

    Velmora::Actors::AttentionModule* _attentionModule = nullptr;

private:
    void StopWatchingDetection();
    Engine::Transform* BirdTransform() const;

    int _stateID;
    Engine::InterfaceRef<IPlayerAreaSensor> _sensorModule;
    Engine::InterfaceRef<IListenerRigSource> _playerRig;
    Engine::Ref<Engine::Transform> _targetPoint;
    bool _hasStartedOnce = false;
    Engine::ScopedConnection _enterConnection;
    Engine::ScopedConnection _exitConnection;
    Engine::ScopedConnection _detectedConnection;
    Engine::ScopedConnection _lostConnection;
    // Attach and detach handlers on the body's sockets.
    std::vector<Engine::ScopedConnection> _socketWatches;
};

} // namespace Velmora::Zoo::Actors
