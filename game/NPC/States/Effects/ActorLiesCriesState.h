#pragma once
// Lies on the ground and cries (id 15) for as long as the actor is inside a monkey or lion zone; at the
// first check outside one it is knocked out, and the knock-out and stand-up take over. Only scene data
// puts an actor in this state. Main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"

class ImposterModule;
class RagdollModule;

namespace Velmora::Actors
{
class AnimatorModule;
class AttentionModule;
class BodyReferencesModule;
class EmotionsModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class Zones;

class ActorLiesCriesState final : public Velmora::Actors::StateBase
{
public:
    // Seconds between zone checks.
    static constexpr float CheckPeriod = 1.0f;

    // The zones, attention, emotions and far form are optional: without zones the actor is knocked out at once.
    // The far form is held off while the actor lies, since it takes the loose bones' collisions.
    void Construct(Velmora::Actors::AttentionModule* attentionModule, RagdollModule& ragdollModule,
                   Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::EmotionsModule* emotionsModule,
                   Zones* zones, ImposterModule* imposterModule);

    int StateID() const override;
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // Whether the animator root stands in a monkey or lion zone.
    bool IsInAnimalZone() const;

private:
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;
    Zones* _zones = nullptr;
    ImposterModule* _imposterModule = nullptr;
};

} // namespace Velmora::Zoo::Actors
