#pragma once
// The drone's idle (id 4): nothing moves its PID target, so the follower holds the drone where the previous
// state left it, at its base after a return. On the drone's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Police/Drones/DroneStates.h"

class DroneIdleState final : public Velmora::Actors::StateBase
{
public:
    int StateID() const override { return DroneStateId(DroneStates::Idle); }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override {}
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float) override {}
    void OnEndState(bool) override {}
};
