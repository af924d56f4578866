#include "Actors/Modules/StateMachine/ActorStates/OldActorStandupState.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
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

Engine::Routine OldActorStandupState::StepByStep()
{
    if (_ragdollModule != nullptr)
        if (BlendollMixer* mixer = _ragdollModule->GetBlendollMixer())
            mixer->BeginStateTransition("walk");
    Engine::WaitForSeconds standing(_standupAnimDuration);
    co_await standing;
    StateMachine()->ChangeState(ActorStatesBase::Idle);
}

} // namespace Velmora::Actors
