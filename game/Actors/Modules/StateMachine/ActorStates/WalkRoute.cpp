/*
 * Serializes the route's points and run factor, which WalkPointsState looks up in its parents.
 */
#include "Actors/Modules/StateMachine/ActorStates/WalkRoute.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WalkRoute)

void WalkRoute::Serialize(Engine::Archive& archive)
{
    archive.Field("points", _points);
    archive.Field("runFactor", _runFactor);
}
