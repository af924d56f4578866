#pragma once
// One thing an actor does (idle, walk, lie knocked out...): a component on the state machine's object or
// below it, keyed by its id. The machine initialises it once, starts and ends it, ticks it while current
// and runs its step routine when it asks for one. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Velmora::Actors
{

class StateMachineModule;

class StateBase : public Engine::Behaviour
{
public:
    StateMachineModule* StateMachine() const { return _stateMachine; }
    void SetStateMachine(StateMachineModule* machine) { _stateMachine = machine; }

    virtual int StateID() const = 0;
    virtual void OnInitializeState() = 0;
    virtual void OnDestroyState() = 0;
    virtual void OnStartState() = 0;
    virtual bool UseStepByStep() const = 0;
    // Resumed each frame on the machine's component while the state is current.
    virtual Engine::Routine StepByStep();
    // `delta`: game seconds since the machine's previous tick.
    virtual void OnUpdateState(float delta) = 0;
    // `byDestroy` only when the machine itself is destroyed.
    virtual void OnEndState(bool byDestroy) = 0;

private:
    StateMachineModule* _stateMachine = nullptr;
};

} // namespace Velmora::Actors
