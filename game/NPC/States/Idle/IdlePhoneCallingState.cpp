#include "NPC/States/Idle/IdlePhoneCallingState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(IdlePhoneCallingState)

void IdlePhoneCallingState::Serialize(Engine::Archive& archive)
{
    archive.Field("_phone", _phone);
    archive.Field("_raiseWantedLevel", _raiseWantedLevel);
    archive.Field("_minWantedLevel", _minWantedLevel);
}

void IdlePhoneCallingState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    PlaceIdlePoint(_animatorModule->Root());
}

void IdlePhoneCallingState::OnStartState()
{
    IdleStateBase::OnStartState();
    if (_emotionsModule != nullptr)
        _emotionsModule->ResetEmotion(1.0f);
    _animatorModule->CrossFadeInFixedTime(Velmora::Actors::ActorAnimatorFields::States::PHONE_CALLING, 0.2f);
    WatchBodySockets(*_bodyReferences, false, true);
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.1f);
}

void IdlePhoneCallingState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    StopWatchingBodySockets();
}

void IdlePhoneCallingState::OnDetach(Socketable* socketable)
{
    if (socketable == nullptr || socketable != _phone.Get())
        return;
    ChangeToFight();
    if (_raiseWantedLevel && _wantedSystem != nullptr &&
        _minWantedLevel > static_cast<float>(_wantedSystem->CurrentStars()))
        _wantedSystem->SetWantedLevel(_minWantedLevel);
}

} // namespace Velmora::Zoo::Actors
