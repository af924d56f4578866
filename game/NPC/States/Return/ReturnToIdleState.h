#pragma once
// Brings a disturbed actor back to its idle activity (id 22): walks it on paths to the idle point of its
// idle state until it stands within 0.5 m, strafes it exactly onto the point and enters the idle state.
// It walks back in the imposter form while the bird is away, rebuilds the path when the body has stood
// still for `_recalculationTime`, and gives the attention back when it ends. Main thread only.

#include "Actors/Modules/Attention/IPlayerAreaSensor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Event.h"
#include "engine/core/InterfaceRef.h"

class ImposterModule;
class SpeedometerSystem;

namespace Velmora::Actors
{
class AttentionModule;
class BodyReferencesModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class ReturnToIdleState final : public Velmora::Actors::StateBase
{
public:
    // The sensor, the imposter module and the speed meters may be absent.
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotionModule, ImposterModule* imposterModule,
                   Velmora::Actors::AttentionModule& attentionModule, SpeedometerSystem* speedometerSystem)
    {
        _sensorModule = sensorModule;
        _bodyReferencesModule = &bodyReferencesModule;
        _locomotionModule = &locomotionModule;
        _imposterModule = imposterModule;
        _attentionModule = &attentionModule;
        _speedometerSystem = speedometerSystem;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStates::ReturnToIdle; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    bool IsDestinationReached() const { return _isDestinationReached; }
    // Path walks started since the state started, and paths rebuilt by the watchdog.
    int PathWalks() const { return _pathWalks; }
    int PathRebuilds() const { return _pathRebuilds; }

private:
    void OnPlayerEnterArea();
    void OnPlayerExitArea();
    bool IsBodyMoving() const;
    void ReleaseBody();

    // Seconds without movement after which the path is rebuilt.
    float _recalculationTime = 5.0f;
    float _recalculationTimer = 0.0f;
    bool _isDestinationReached = false;
    bool _holdsBodyKinematic = false;
    bool _kinematicBeforeStrafe = false;
    int _pathWalks = 0;
    int _pathRebuilds = 0;
    Engine::InterfaceRef<IPlayerAreaSensor> _sensorModule;
    Engine::ScopedConnection _enterConnection;
    Engine::ScopedConnection _exitConnection;
    Velmora::Actors::BodyReferencesModule* _bodyReferencesModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionModule = nullptr;
    ImposterModule* _imposterModule = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    SpeedometerSystem* _speedometerSystem = nullptr;
};

} // namespace Velmora::Zoo::Actors
