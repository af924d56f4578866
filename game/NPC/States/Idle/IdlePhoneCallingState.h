/*
 * Keeps the bindings and settings of the phone idle. Construct hands the sensor, the attention
 * module and the player rig to the base and stores the rest as pointers the state does not own, so
 * it has to run before the state initialises or starts.
 */
#pragma once
// The phone idle (id 28): the actor phones at its idle point; having the phone taken makes it fight (and
// may raise the wanted level to a minimum). Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

class IWantedLevel;

namespace Velmora::Actors
{
// Declarations are enough here, since the inline Construct only stores addresses.
class AnimatorModule;
class BodyReferencesModule;
class EmotionsModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class IdlePhoneCallingState final : public IdleStateBase
{
public:
    IdlePhoneCallingState() : IdleStateBase(ActorStates::IdlePhone) {}
    // What comes by reference must exist; the emotions and the wanted level come as pointers
    // because an actor or scene may lack them.
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::EmotionsModule* emotionsModule, Velmora::Actors::HeadIKModule& headIKModule,
                   IWantedLevel* wantedSystem)
    {
        ConstructBase(sensorModule, attentionModule, playerRig);
        _animatorModule = &animatorModule;
        _bodyReferences = &bodyReferences;
        _emotionsModule = emotionsModule;
        _headIKModule = &headIKModule;
        _wantedSystem = wantedSystem;
    }
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;

protected:
    void OnDetach(Socketable* socketable) override;

private:
    Engine::Ref<Socketable> _phone;
    bool _raiseWantedLevel = false;
    float _minWantedLevel = 0.0f;
    // Null until Construct runs; StartActivity uses it without a test.
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    // May stay null after Construct, so StartActivity tests it first.
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    IWantedLevel* _wantedSystem = nullptr;
};

} // namespace Velmora::Zoo::Actors
