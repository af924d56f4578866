#pragma once
// What the idles with a prop in hand share: the idle point placed where the actor stands when the state
// initialises, the head held loosely while the body's sockets are watched, and the prop's loss, which makes
// the actor fight and may raise the wanted level to a minimum. Each state gives its prop, its animation and
// its mood. Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

// Complete, not declared: each state's registration resolves the parameters of this Construct by type.
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "NPC/Sensing/IWantedLevel.h"

namespace Velmora::Zoo::Actors
{

class IdlePropStateBase : public IdleStateBase
{
public:
    // The pointers may be null: the sensor, the bird, the emotions and the wanted level are optional bindings.
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::EmotionsModule* emotionsModule, Velmora::Actors::HeadIKModule& headIKModule,
                   IWantedLevel* wantedSystem);
    // The wanted-level fields; a state writes its own fields before them.
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;

protected:
    explicit IdlePropStateBase(int stateID) : IdleStateBase(stateID) {}

    // The prop whose loss ends the idle; null when none is set.
    virtual Socketable* Prop() const = 0;
    // The activity's animation and mood as the state starts.
    virtual void StartActivity() = 0;
    // Whether the body's sockets are also watched for attaching (OnAttach hears it).
    virtual bool HearsPropReturn() const { return false; }
    void OnDetach(Socketable* socketable) override;

    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;

private:
    void RaiseWantedLevelToMinimum();

    bool _raiseWantedLevel = false;
    // Stars the wanted level is raised to when the prop is taken, if it is below.
    float _minWantedLevel = 0.0f;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    IWantedLevel* _wantedSystem = nullptr;
};

} // namespace Velmora::Zoo::Actors
