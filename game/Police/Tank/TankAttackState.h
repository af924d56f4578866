#pragma once
// The tank fighting (id 14): while the police need it, it reloads for a random time while aiming at the
// bird, waits until the muzzle is on it and fires; each cycle first tries to return unseen, and once the
// stars fall below the tank's level it only tries to return. On the tank's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Police/Tank/TankStates.h"

#include "engine/math/Vector.h"

namespace Velmora::VR::Locomotion
{
class Locomotion;
}
class PoliceSpawner;
class TankReturnToSpawnModule;
class TankTurretModule;

class TankAttackState final : public Velmora::Actors::StateBase
{
public:
    void Construct(TankTurretModule& turret, Velmora::VR::Locomotion::Locomotion* bird, PoliceSpawner* policeSpawner,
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
    // The bird's position, led by its velocity over the rocket's flight time times the prediction multiplier
    // (and raised for the drop with the vertical one); the plain position with both at 0.
    Engine::Vector3 PredictTarget() const;

private:
    Engine::Vector2 _periodRange{3.0f, 10.0f}; // seconds, the reload
    float _predictionMultiplier = 0.0f;
    float _verticalOffsetMultiplier = 0.0f;
    TankTurretModule* _turret = nullptr;
    Velmora::VR::Locomotion::Locomotion* _bird = nullptr;
    PoliceSpawner* _policeSpawner = nullptr;
    TankReturnToSpawnModule* _returnToSpawn = nullptr;
};
