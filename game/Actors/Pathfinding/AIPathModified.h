#pragma once
// The platform's path-following agent with an arrival event for the actor's PathfindingModule.
// Main thread.

#include "engine/core/Event.h"
#include "platform/pathfinding/AIPath.h"

class AIPathModified : public Platform::AIPath
{
public:
    Engine::Event<> OnDestinationReached;

protected:
    void OnTargetReached() override;
};
