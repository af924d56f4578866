/*
 * The start sets the sad face, then the step routine switches the ragdoll off, waits out the
 * stand-up time and asks the state machine for idle. Leaving the state earlier stops the routine,
 * so no late change to idle follows.
 */
#include "Actors/Modules/StateMachine/ActorStates/OldActorStandupState.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(OldActorStandupState)

void OldActorStandupState::Serialize(Engine::Archive& archive)
{
    archive.Field("_standupAnimDuration", _standupAnimDuration);
    archive.Field("_sadEmotionDuration", _sadEmotionDuration);
}

void OldActorStandupState::OnStartState()
{
    if (_emotionsModule != nullptr)
        _emotionsModule->ChangeEmotion(EmotionType::Sad, 100.0f, 1.0f, _sadEmotionDuration);
}

Engine::Routine OldActorStandupState::StepByStep()
{
    if (_ragdollModule != nullptr)
    {
        _ragdollModule->DeactivateRagdoll();
        if (BlendollMixer* mixer = _ragdollModule->GetBlendollMixer())
            mixer->BeginStateTransition("walk");
    }
    Engine::WaitForSeconds standing(_standupAnimDuration);
    co_await standing;
    // Goes last because the change stops this very routine and ends the state; work placed after
    // it would belong to a state that is no longer current.
    StateMachine()->ChangeState(ActorStatesBase::Idle);
}

} // namespace Velmora::Actors
