/*
 * Plays the standing idle over IdleStateBase's sensor handling: initialising moves the idle point
 * to the animated root, and starting fades to the pose and sets the head weights, which stay as
 * set when the state ends.
 */
#include "NPC/States/Idle/IdleStandingState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(IdleStandingState)

void IdleStandingState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    // Replaces the pose the base took from this object's own transform.
    PlaceIdlePoint(_animatorModule->Root());
}

void IdleStandingState::OnStartState()
{
    IdleStateBase::OnStartState();
    _animatorModule->CrossFadeInFixedTime(Velmora::Actors::ActorAnimatorFields::States::STRAFE, 0.2f);
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.5f);
}

void IdleStandingState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
}

} // namespace Velmora::Zoo::Actors
