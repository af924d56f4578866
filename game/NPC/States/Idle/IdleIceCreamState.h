#pragma once
// The ice-cream idle (id 24): the actor eats its ice cream happily at its idle point, or cries when it has
// none; getting it back resumes the eating, and having it taken makes the actor fight (and may raise the
// wanted level to a minimum). Main thread only.

#include "NPC/States/Idle/IdleStateBase.h"

class IWantedLevel;

namespace Velmora::Actors
{
class AnimatorModule;
class BodyReferencesModule;
class EmotionsModule;
class HeadIKModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class IdleIceCreamState final : public IdleStateBase
{
public:
    IdleIceCreamState() : IdleStateBase(ActorStates::IdleIceCream) {}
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
    void OnAttach(Socketable* socketable, bool forced) override;
    void OnDetach(Socketable* socketable) override;

private:
    Engine::Ref<SocketBase> _iceCreamSocket;
    Engine::Ref<Socketable> _iceCream;
    bool _raiseWantedLevel = false;
    // Stars the wanted level is raised to when the ice cream is taken, if it is below.
    float _minWantedLevel = 0.0f;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Velmora::Actors::EmotionsModule* _emotionsModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    IWantedLevel* _wantedSystem = nullptr;
};

} // namespace Velmora::Zoo::Actors
