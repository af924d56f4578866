/*
 * Runs the shared life of an idle with a prop: start plays the derived state's activity and begins
 * watching the body's sockets, and end stops the watch. While it runs, a detached prop reaches
 * OnDetach, which changes the state and then raises the wanted level if the settings ask for it.
 */
#include "NPC/States/Idle/IdlePropStateBase.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

void IdlePropStateBase::Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                                  IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                                  Velmora::Actors::BodyReferencesModule& bodyReferences,
                                  Velmora::Actors::EmotionsModule* emotionsModule,
                                  Velmora::Actors::HeadIKModule& headIKModule, IWantedLevel* wantedSystem)
{
    ConstructBase(sensorModule, attentionModule, playerRig);
    _animatorModule = &animatorModule;
    _bodyReferences = &bodyReferences;
    _emotionsModule = emotionsModule;
    _headIKModule = &headIKModule;
    _wantedSystem = wantedSystem;
}

void IdlePropStateBase::Serialize(Engine::Archive& archive)
{
    // IdleStateBase::Serialize is empty, so there is nothing to forward to it.
    archive.Field("_raiseWantedLevel", _raiseWantedLevel);
    archive.Field("_minWantedLevel", _minWantedLevel);
}

void IdlePropStateBase::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    // The base call above has to come first: it creates the point, and PlaceIdlePoint does nothing
    // without one.
    PlaceIdlePoint(_animatorModule->Root());
}

void IdlePropStateBase::OnStartState()
{
    IdleStateBase::OnStartState();
    StartActivity();
    WatchBodySockets(*_bodyReferences, HearsPropReturn(), true);
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.1f);
}

void IdlePropStateBase::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    // Without this a prop lost in a later state would still set off the fight.
    StopWatchingBodySockets();
}

void IdlePropStateBase::OnDetach(Socketable* socketable)
{
    // Prop() can be null too, so the null test keeps a null socketable from matching an unset
    // prop.
    if (socketable == nullptr || socketable != Prop())
        return;
    ChangeToFight();
    RaiseWantedLevelToMinimum();
}

void IdlePropStateBase::RaiseWantedLevelToMinimum()
{
    // Only ever raises: with a minimum of 2, one star becomes 2 and three stars stay. An equal
    // level is left alone.
    if (_raiseWantedLevel && _wantedSystem != nullptr &&
        _minWantedLevel > static_cast<float>(_wantedSystem->CurrentStars()))
        _wantedSystem->SetWantedLevel(_minWantedLevel);
}

} // namespace Velmora::Zoo::Actors
