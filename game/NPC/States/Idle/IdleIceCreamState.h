#pragma once
// The ice-cream idle (id 24): the actor eats its ice cream happily at its idle point, or cries when it has
// none; getting it back resumes the eating, and having it taken makes the actor fight (and may raise the
// wanted level to a minimum). Main thread only.

#include "NPC/States/Idle/IdlePropStateBase.h"

namespace Velmora::Zoo::Actors
{

class IdleIceCreamState final : public IdlePropStateBase
{
public:
    IdleIceCreamState() : IdlePropStateBase(ActorStates::IdleIceCream) {}
    void Serialize(Engine::Archive& archive) override;

protected:
    Socketable* Prop() const override;
    void StartActivity() override;
    bool HearsPropReturn() const override { return true; }
    void OnAttach(Socketable* socketable, bool forced) override;

private:
    Engine::Ref<SocketBase> _iceCreamSocket;
    Engine::Ref<Socketable> _iceCream;
};

} // namespace Velmora::Zoo::Actors
