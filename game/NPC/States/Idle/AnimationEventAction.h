#pragma once
// One answer of IdleAnyState to an animation event: the event's name (one of ActorAnimatorFields::Events)
// and the callbacks it runs.

#include "engine/core/Event.h"
#include "engine/serialization/Archive.h"

#include <string>

namespace Velmora::Zoo::Actors
{

struct AnimationEventAction
{
    std::string EventName;
    Engine::Event<> OnAnimationEvent;

    void Serialize(Engine::Archive& archive) { archive.Field("EventName", EventName); }
};

} // namespace Velmora::Zoo::Actors
