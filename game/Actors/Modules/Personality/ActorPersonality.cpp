/*
 * Stores an actor's character and type, and replaces the character when a randomised actor is set
 * up.
 */
#include "Actors/Modules/Personality/ActorPersonality.h"

#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorPersonality)

void ActorPersonality::Serialize(Engine::Archive& archive)
{
    archive.Field("_isRandomized", _isRandomized);
    archive.Field("_actorCharacter", _actorCharacter);
    archive.Field("_actorType", _actorType);
}

void ActorPersonality::SetupPersonality()
{
    // The draw must stay within 0 to 2, the values of the three characters, for the cast to be
    // valid.
    if (_isRandomized)
        _actorCharacter = static_cast<Velmora::Zoo::Actors::ActorCharacter>(Engine::Random::Range(0, 3));
}

} // namespace Velmora::Zoo::Actors
