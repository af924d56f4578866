#pragma once
// The core idle state (id 0): the actor stands, its attention switched on while it does. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

namespace Velmora::Actors
{

class AttentionModule;

class ActorIdleState final : public StateBase
{
public:
    void Construct(AttentionModule* attentionModule) { _attentionModule = attentionModule; }

    int StateID() const override { return ActorStatesBase::Idle; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float) override {}
    void OnEndState(bool) override;

private:
    AttentionModule* _attentionModule = nullptr;
};

} // namespace Velmora::Actors
