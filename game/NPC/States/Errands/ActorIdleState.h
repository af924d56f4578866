#pragma once
// The errand idle (id 0) of the pooled and idle town pedestrians: the actor stands as its animation leaves
// it and, unlike the core idle state of the same short name, leaves its attention as the state before set
// it. Scene files name it "Velmora.Zoo.Actors.ActorIdleState". Lives on the actor's state machine; main
// thread only.

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

namespace Velmora::Zoo::Actors
{

class ActorIdleState final : public Velmora::Actors::StateBase
{
public:
    int StateID() const override { return ActorStatesBase::Idle; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override {}
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float) override {}
    void OnEndState(bool) override {}
};

} // namespace Velmora::Zoo::Actors
