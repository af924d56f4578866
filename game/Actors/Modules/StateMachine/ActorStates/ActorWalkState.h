#pragma once
// The core walk state (id 3): the actor's attention is on while it runs, and every 10 s (the first time 5 s
// after the start) the actor turns in place toward the player's body. Lives on the actor's state machine;
// main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Ref.h"

class RagdollModule;

namespace Engine
{
class Transform;
}

namespace Velmora::VR::Locomotion
{
class Locomotion;
}

namespace Velmora::Actors
{

class AttentionModule;
class LocomotionAnimatorModule;

class ActorWalkState final : public StateBase
{
public:
    // Without a player (a scene that has none) the actor keeps walking in place of turning.
    void Construct(AttentionModule* attentionModule, RagdollModule* ragdollModule,
                   LocomotionAnimatorModule* locomotionAnimatorModule, Velmora::VR::Locomotion::Locomotion* locomotion)
    {
        _attentionModule = attentionModule;
        _ragdollModule = ragdollModule;
        _locomotionAnimatorModule = locomotionAnimatorModule;
        _locomotion = locomotion;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStatesBase::Walk; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float) override {}
    void OnEndState(bool byDestroy) override;

    // Turns toward the player started since the state last started.
    int TurnsStarted() const { return _turnsStarted; }

private:
    // Scene points kept for the editor; the state does not read them.
    Engine::Ref<Engine::Transform> _targetPoint1;
    Engine::Ref<Engine::Transform> _targetPoint2;
    int _turnsStarted = 0;
    AttentionModule* _attentionModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    LocomotionAnimatorModule* _locomotionAnimatorModule = nullptr;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
};

} // namespace Velmora::Actors
