#pragma once
// The core stand-up state (id 2): the ragdoll switches off, the mixer blends back to its "walk" state and
// the face turns sad for a while; after the stand-up time the actor returns to idle. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

class RagdollModule;

namespace Velmora::Actors
{

class EmotionsModule;

class OldActorStandupState final : public StateBase
{
public:
    void Construct(RagdollModule* ragdollModule, EmotionsModule* emotionsModule)
    {
        _ragdollModule = ragdollModule;
        _emotionsModule = emotionsModule;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStatesBase::Standup; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool) override {}

private:
    // Seconds.
    float _standupAnimDuration = 2.0f;
    float _sadEmotionDuration = 5.0f;
    RagdollModule* _ragdollModule = nullptr;
    EmotionsModule* _emotionsModule = nullptr;
};

} // namespace Velmora::Actors
