#pragma once
// The tank fighting (id 14): while the police need it, it reloads for a random time while aiming at the
// bird, waits until the muzzle is on it and fires; each cycle first tries to return unseen, and once the
// stars fall below the tank's level it only tries to return. On the tank's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Police/Tank/TankStates.h"

#include "engine/math/Vector.h"

class IListenerRigSource;
class PoliceSpawner;
class TankReturnToSpawnModule;
class TankTurretModule;

class TankAttackState final : public Velmora::Actors::StateBase
{
public:
    void Construct(TankTurretModule& turret, IListenerRigSource* playerRig, PoliceSpawner* policeSpawner,
                   TankReturnToSpawnModule& returnToSpawn);
    void Serialize(Engine::Archive& archive) override;
    int StateID() const override { return TankStateId(TankStates::Attack); }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override {}
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool) override {}

    void OverrideAttackPeriod(const Engine::Vector2& period) { _periodRange = period; }
    // The bird's position: the shot leads it only with non-zero multipliers, which the town does not use.
    Engine::Vector3 PredictTarget() const;

private:
    Engine::Vector2 _periodRange{3.0f, 10.0f}; // seconds, the reload
    TankTurretModule* _turret = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    PoliceSpawner* _policeSpawner = nullptr;
    TankReturnToSpawnModule* _returnToSpawn = nullptr;
};
