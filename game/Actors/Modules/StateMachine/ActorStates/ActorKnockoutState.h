#pragma once
// The knock-out state (id 1): the actor lies in its ragdoll, eyes shut, its walking, looking around and
// main collider off, its limbs free for the paw to grab, until the root bone has stayed slower than the
// check speeds, not held by the paw, for the check time; then it stands up (id 2). Effects that hold the
// actor down reset that still time. Everything it took is given back when it ends, the ragdoll a physics
// step later through the task queue. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Ref.h"

namespace Engine
{
class Collider;
}
class GameplayEventSystem;
class ImposterModule;
class RagdollModule;
class TaskScheduler;

namespace Velmora::Zoo::Actors
{
class ActorPersonality;
}

namespace Velmora::Actors
{

class Actor;
class AnimatorModule;
class AttentionModule;
class BodyReferencesModule;
class EmotionsModule;
class EyesModule;
class LocomotionAnimatorModule;

class ActorKnockoutState final : public StateBase
{
public:
    // Only the ragdoll and the body references are required: simpler actors lack the rest.
    void Construct(RagdollModule& ragdollModule, BodyReferencesModule& bodyReferences, EyesModule* eyes, Actor* actor,
                   AttentionModule* attentionModule, LocomotionAnimatorModule* locomotion,
                   AnimatorModule* animatorModule, EmotionsModule* emotionsModule, ImposterModule* imposterModule,
                   Velmora::Zoo::Actors::ActorPersonality* personality, GameplayEventSystem* gameplayEvents,
                   TaskScheduler* taskScheduler);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStatesBase::Knockout; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    void ResetTimer() { _checkTimer = 0.0f; }
    float CalmTime() const { return _checkTimer; }

private:
    bool IsHeld() const;
    void SetLocomotionActive(bool active);

    // Seconds the body must lie still before the stand-up; negative: never.
    float _checkTime = 5.0f;
    // Metres per second and radians per second up to which the root bone counts as still.
    float _checkVelocity = 0.5f;
    float _checkAngularVelocity = 2.0f;
    float _checkTimer = 0.0f;
    bool _isSetUp = false;
    Engine::Ref<Engine::Collider> _mainCollider;
    // The root body's kinematic flag before the knock-out, given back at its end.
    bool _rootWasKinematic = false;

    RagdollModule* _ragdollModule = nullptr;
    BodyReferencesModule* _bodyReferences = nullptr;
    EyesModule* _eyes = nullptr;
    Actor* _actor = nullptr;
    AttentionModule* _attentionModule = nullptr;
    LocomotionAnimatorModule* _locomotion = nullptr;
    AnimatorModule* _animatorModule = nullptr;
    EmotionsModule* _emotionsModule = nullptr;
    ImposterModule* _imposterModule = nullptr;
    Velmora::Zoo::Actors::ActorPersonality* _personality = nullptr;
    GameplayEventSystem* _gameplayEvents = nullptr;
    TaskScheduler* _taskScheduler = nullptr;
};

} // namespace Velmora::Actors
