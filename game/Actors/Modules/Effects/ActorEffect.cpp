/*
 * Archives the running state, timer and active flag, along with the duration.
 */
#include "Actors/Modules/Effects/ActorEffect.h"

#include "engine/serialization/Archive.h"

void ActorEffect::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_timer", _timer);
    archive.Field("_isActive", _isActive);
}
