#pragma once
// How an NPC notices the player bird, in three stages of rising cost: the distance-check area says when the
// bird comes near; only while it is inside does a routine test, every update interval, the view cone with
// one ray or plain closeness. The module turns the tests into edge events (entered, left, detected, lost)
// and reports every detection and loss to the wanted system. Main thread only.

#include "Actors/Modules/Attention/IPlayerAreaSensor.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Event.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine
{
class Transform;
}
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class IListenerRigSource;
class IPoliceSpawner;
class IWantedLevel;

namespace Velmora::Actors
{
class Actor;
class StateMachineModule;
} // namespace Velmora::Actors

class SensorModuleBase : public Velmora::Actors::ActorModule, public Velmora::Zoo::Actors::IPlayerAreaSensor
{
public:
    using Actor = Velmora::Actors::Actor;
    using StateMachineModule = Velmora::Actors::StateMachineModule;
    using Interfaces = Engine::TypeList<Velmora::Zoo::Actors::IPlayerAreaSensor>;

    // `playerRig`: where the bird is (its locomotion binds itself under this interface). The wanted system
    // and the police spawner are absent in scenes without the police.
    void Construct(Actor& actor, DistanceCheckSystem& distanceCheckSystem, IListenerRigSource* playerRig,
                   StateMachineModule& stateMachineModule, IWantedLevel* wantedSystem, IPoliceSpawner* policeSpawner);
    void Bind(Engine::DiContainer& container) override;
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // Null agent and area: a leave made by the module itself (on disabling).
    virtual void OnAgentInArea(DistanceCheckAgent* agent, DistanceCheckArea* area);
    virtual void OnAgentLeaveArea(DistanceCheckAgent* agent, DistanceCheckArea* area);
    bool IsPlayerInFOV() const;

    void DebugOnPlayerEnterArea() { _onPlayerEnterArea.Invoke(); }
    void DebugOnPlayerExitArea() { _onPlayerExitArea.Invoke(); }

    Engine::Transform* PlayerTransform() const { return _playerTransform.Get(); }
    // Null once the wanted system is gone (it may go first at scene teardown).
    IWantedLevel* WantedSystem() const { return _wantedSystem.Get(); }
    IPoliceSpawner* PoliceSpawner() const { return _policeSpawner; }

    bool IsPlayerInArea() const override { return _isPlayerInArea; }
    bool IsPlayerDetected() const override { return _isPlayerDetected; }
    Engine::Event<>& OnPlayerEnterArea() override { return _onPlayerEnterArea; }
    Engine::Event<>& OnPlayerExitArea() override { return _onPlayerExitArea; }
    // The head-to-player distance at every test.
    Engine::Event<float>& OnPlayerInArea() { return _onPlayerInArea; }
    Engine::Event<>& OnPlayerDetected() override { return _onPlayerDetected; }
    Engine::Event<>& OnPlayerLost() override { return _onPlayerLost; }

protected:
    DistanceCheckArea* CheckArea() const { return _checkArea.Get(); }
    const CheckAgentType& PlayerAgentType() const { return _playerAgentType; }

    StateMachineModule* _stateMachineModule = nullptr;
    Actor* _actor = nullptr;

private:
    void InArea(DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentInArea(&agent, &area); }
    void LeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentLeaveArea(&agent, &area); }
    Engine::Routine UpdateCoroutine();
    void StopUpdateCoroutine();
    void ReportLost();

    bool _isPlayerInArea = false;
    bool _isPlayerDetected = false;
    Engine::Event<> _onPlayerEnterArea;
    Engine::Event<> _onPlayerExitArea;
    Engine::Event<float> _onPlayerInArea;
    Engine::Event<> _onPlayerDetected;
    Engine::Event<> _onPlayerLost;

    bool _drawGizmos = false;
    CheckAgentType _playerAgentType;
    float _inAreaUpdateInterval = 0.5f;
    Engine::Ref<DistanceCheckArea> _checkArea;
    float _proximityThreshold = 2.0f;
    int _fovLayerMask = 0;
    float _fovDistance = 10.0f;
    float _fovAngle = 45.0f;
    Engine::Ref<Engine::Transform> _headTransform;
    Engine::Ref<Engine::Transform> _playerTransform;
    Engine::RoutineHandle _updateCoroutine;
    // Made once, at initialisation: later changes of the interval do not reach it.
    Engine::WaitForSeconds _updateWait{0.5f};
    int _playerLayer = -1;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    Engine::InterfaceRef<IWantedLevel> _wantedSystem;
    IPoliceSpawner* _policeSpawner = nullptr;
    AreaEventCallback _onIn;
    AreaEventCallback _onLeave;
    int _registeredArea = 0;
    int _registeredAgentType = 0;
    bool _registered = false;
    bool _destroyed = false;
};
