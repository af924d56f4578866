/*
 * Keeps an actor lying and crying while a once-a-second check finds it inside one of two animal
 * zones, then knocks it out. The start hook switches off what would disturb the pose, namely
 * attention, locomotion and the leg fixer, and the end hook gives it back. Between them each
 * update lets the ragdoll mixer align the body with the root bone, while the routine alone decides
 * when to leave. Ragdoll, body references and animator are required; the other modules are tested
 * for null before use.
 */
#include "NPC/States/Effects/ActorLiesCriesState.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/World/Zone.h"
#include "NPC/World/Zones.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorLiesCriesState)

void ActorLiesCriesState::Construct(Velmora::Actors::AttentionModule* attentionModule, RagdollModule& ragdollModule,
                                    Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator,
                                    Velmora::Actors::BodyReferencesModule& bodyReferences,
                                    Velmora::Actors::AnimatorModule& animatorModule,
                                    Velmora::Actors::EmotionsModule* emotionsModule, Zones* zones,
                                    ImposterModule* imposterModule)
{
    _imposterModule = imposterModule;
    _attentionModule = attentionModule;
    _ragdollModule = &ragdollModule;
    _locomotionAnimator = locomotionAnimator;
    _bodyReferences = &bodyReferences;
    _animatorModule = &animatorModule;
    _emotionsModule = emotionsModule;
    _zones = zones;
}

int ActorLiesCriesState::StateID() const
{
    return ActorStates::ActorLiesCries;
}

void ActorLiesCriesState::OnStartState()
{
    // Paired with the release in OnEndState, which is skipped on destruction.
    if (_imposterModule != nullptr)
        _imposterModule->HoldNear(true);
    if (BlendollMixer* mixer = _ragdollModule->GetBlendollMixer())
        mixer->BeginStateTransition("lies_cries");
    namespace States = Velmora::Actors::ActorAnimatorFields::States;
    // The integer range leaves out its upper bound, so the draw is 0 or 1 and either clip can come
    // up.
    _animatorModule->CrossFadeInFixedTime(
        Engine::Random::Range(0, 2) == 0 ? States::LIES_CRIES_0 : States::LIES_CRIES_1, 0.2f);
    if (_emotionsModule != nullptr)
        _emotionsModule->ChangeEmotion(EmotionType::Sad, 100.0f, 1.0f, -1.0f);
    if (_locomotionAnimator != nullptr)
    {
        // Stopping ends the current movement, and the leg fixer is told separately to stand back;
        // that flag stays raised until OnEndState clears it.
        _locomotionAnimator->Stop();
        if (Velmora::Actors::LocomotionLegsFixer* legs = _locomotionAnimator->LegsFixer())
            legs->SetIsForceIgnore(true);
    }
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(false);
}

void ActorLiesCriesState::OnUpdateState(float)
{
    // Both are looked up afresh on each update, and the alignment is skipped while either is
    // absent.
    BlendollMixer* mixer = _ragdollModule->GetBlendollMixer();
    Engine::Rigidbody* body = _bodyReferences->Rigidbody();
    if (mixer != nullptr && body != nullptr)
        mixer->UpdateTransformByRootBone(*body);
}

bool ActorLiesCriesState::IsInAnimalZone() const
{
    if (_zones == nullptr)
        return false;
    // The animator root is what gets tested, not the rigidbody. A position in no zone yields null
    // and counts as outside, as does a zone of any other name.
    const Zone* zone = _zones->CheckZone(_animatorModule->Root().GetPosition());
    return zone != nullptr && (zone->ZoneName() == ZoneName::MonkeyZone || zone->ZoneName() == ZoneName::LionZone);
}

Engine::Routine ActorLiesCriesState::StepByStep()
{
    // The test comes before the first wait, so an actor that starts outside is knocked out without
    // delay. One that leaves 2.3 s after the start is noticed at the check near 3 s, since nothing
    // looks at the zones in between.
    Engine::WaitForSeconds period(CheckPeriod);
    while (IsInAnimalZone())
        co_await period;
    // Must stay the last step of the routine, as the change ends the very state that runs it.
    StateMachine()->ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
}

void ActorLiesCriesState::OnEndState(bool byDestroy)
{
    if (_imposterModule != nullptr && !byDestroy)
        _imposterModule->HoldNear(false);
    // Runs on destruction too, unlike the rest of the undoing, because it merely clears a flag on
    // the leg fixer.
    if (_locomotionAnimator != nullptr)
        if (Velmora::Actors::LocomotionLegsFixer* legs = _locomotionAnimator->LegsFixer())
            legs->SetIsForceIgnore(false);
    // Enabling attention on an actor that is being destroyed would register ticks for a component
    // about to go, so only a normal exit gets past here.
    if (byDestroy)
        return;
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(true);
    if (_emotionsModule != nullptr)
        _emotionsModule->ResetEmotion(1.0f);
}

} // namespace Velmora::Zoo::Actors
