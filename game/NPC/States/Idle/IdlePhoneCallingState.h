#pragma once
// The phone idle (id 28): the actor phones at its idle point; having the phone taken makes it fight (and
// may raise the wanted level to a minimum). Main thread only.

#include "NPC/States/Idle/IdlePropStateBase.h"

namespace Velmora::Zoo::Actors
{

class IdlePhoneCallingState final : public IdlePropStateBase
{
public:
    IdlePhoneCallingState() : IdlePropStateBase(ActorStates::IdlePhone) {}
    void Serialize(Engine::Archive& archive) override;

protected:
    Socketable* Prop() const override;
    void StartActivity() override;

private:
    Engine::Ref<Socketable> _phone;
};

} // namespace Velmora::Zoo::Actors
