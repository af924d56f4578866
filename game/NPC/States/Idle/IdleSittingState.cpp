/*
 * Seats the actor with a calm face and a half-weighted head, on top of the sensor handling in
 * IdleStateBase. The head weights set at the start are not put back at the end, unlike in
 * IdleTalkingState.
 */
#include "NPC/States/Idle/IdleSittingState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"

namespace Velmora::Zoo::Actors
{

// Registration resolves Construct's parameters by type, so the module headers above are needed
// even where the code below does not use them.
BIRDTOWN_REGISTER_COMPONENT(IdleSittingState)

void IdleSittingState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    PlaceIdlePoint(_animatorModule->Root());
}

void IdleSittingState::OnStartState()
{
    IdleStateBase::OnStartState();
    if (_emotionsModule != nullptr)
        _emotionsModule->ResetEmotion(1.0f);
    _animatorModule->CrossFadeInFixedTime(Velmora::Actors::ActorAnimatorFields::States::LIVE_SIT_IDLE, 0.2f);
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.5f);
}

void IdleSittingState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
}

} // namespace Velmora::Zoo::Actors
