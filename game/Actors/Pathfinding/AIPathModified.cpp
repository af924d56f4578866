/*
 * Passes the path agent's arrival callback on as an event.
 */
#include "Actors/Pathfinding/AIPathModified.h"

BIRDTOWN_REGISTER_COMPONENT(AIPathModified)

void AIPathModified::OnTargetReached()
{
    OnDestinationReached.Invoke();
}
