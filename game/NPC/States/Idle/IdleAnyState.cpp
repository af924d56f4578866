/*
 * Plays one animator state chosen by data while active and passes its animation events on to bound
 * callbacks. OnStartState subscribes before cross-fading, and OnEndState drops the subscription
 * before announcing the end.
 */
#include "NPC/States/Idle/IdleAnyState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"

#include "engine/animation/AnimatorHash.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(IdleAnyState)

void IdleAnyState::Serialize(Engine::Archive& archive)
{
    // A string under _state is taken as a state name and hashed; any other value goes through the
    // ordinary field path. Writing stores the hash, so a name that is loaded and saved again comes
    // out as a number.
    if (archive.IsReading())
        if (auto it = Engine::JsonArchive::Of(archive).Node().find("_state");
            it != Engine::JsonArchive::Of(archive).Node().end() && it->is_string())
        {
            archive.Claim("_state");
            _state = Engine::AnimatorHash::StringToHash(it->get<std::string>());
        }
        else
            archive.Field("_state", _state);
    else
        archive.Field("_state", _state);
    archive.Field("_animationEvents", _animationEvents);
}

void IdleAnyState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    PlaceIdlePoint(_animatorModule->Root());
}

void IdleAnyState::OnStartState()
{
    IdleStateBase::OnStartState();
    _animationEventConnection = _animatorModule->OnAnimationEventAction.Subscribe(
        [this](const std::string& eventName) { OnAnimationEventAction(eventName); });
    _animatorModule->CrossFadeInFixedTime(_state, 0.2f);
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.5f);
    // Invoked last, so callbacks find the subscription made and the cross-fade already requested.
    OnStartEvent.Invoke();
}

void IdleAnyState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    _animationEventConnection.Reset();
    OnEndEvent.Invoke();
}

void IdleAnyState::OnAnimationEventAction(const std::string& eventName)
{
    // Entries sharing a name all run, in list order, and an unmatched event does nothing.
    // Callbacks must not resize the list while this loop walks it.
    for (AnimationEventAction& action : _animationEvents)
        if (action.EventName == eventName)
            action.OnAnimationEvent.Invoke();
}

} // namespace Velmora::Zoo::Actors
