#pragma once
// Sent by an actor's health module when the player knocks the actor out, and by the balloon effect; pedestrians'
// sensors hear it. Made by its sender, delivered by QueriedEventSystem on the main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/core/Ref.h"

namespace Velmora::Actors
{
class Actor;
}

namespace Velmora::QES
{

class KnockOutEventMessage final : public QESEventMessage
{
public:
    // A weak reference: the actor may be destroyed before the event is delivered.
    explicit KnockOutEventMessage(Engine::Ref<Velmora::Actors::Actor> actor) : knockedOutActor(std::move(actor)) {}

    Engine::Ref<Velmora::Actors::Actor> knockedOutActor;
};

} // namespace Velmora::QES
