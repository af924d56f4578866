#pragma once
// The tank at rest (id 0): every few seconds its turret turns to a random heading. On the tank's state
// machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Police/Tank/TankStates.h"

#include "engine/math/Vector.h"

class TankTurretModule;

class TankIdleState final : public Velmora::Actors::StateBase
{
public:
    void Construct(TankTurretModule& turret) { _turret = &turret; }
    void Serialize(Engine::Archive& archive) override;
    int StateID() const override { return TankStateId(TankStates::Idle); }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override {}
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool) override {}

private:
    Engine::Vector2 _periodRange{3.0f, 10.0f}; // seconds
    TankTurretModule* _turret = nullptr;
};
