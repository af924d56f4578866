#pragma once
// The core idle state (id 0): the actor stands. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

namespace Velmora::Actors
{

class ActorIdleState final : public StateBase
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

} // namespace Velmora::Actors
