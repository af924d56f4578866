/*
 * Plays the talking animation at the idle point, with IdleStateBase following the bird. The head
 * weights belong to this state alone: the start sets them and the end resets both.
 */
#include "NPC/States/Idle/IdleTalkingState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(IdleTalkingState)

void IdleTalkingState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    // Needs the point that the base call creates.
    PlaceIdlePoint(_animatorModule->Root());
}

void IdleTalkingState::OnStartState()
{
    IdleStateBase::OnStartState();
    _animatorModule->CrossFadeInFixedTime(Velmora::Actors::ActorAnimatorFields::States::TALKING, 0.2f);
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.5f);
}

void IdleTalkingState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    // Negative values stand for the default weights; leaving these calls out would carry 0 and 0.5
    // into the next state.
    _headIKModule->SetBodyWeight(-1.0f);
    _headIKModule->SetHeadWeight(-1.0f);
}

} // namespace Velmora::Zoo::Actors
