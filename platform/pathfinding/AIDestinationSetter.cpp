/*
 * Copies the target's position to the AIPath each frame, so a moving target is followed; without
 * an AIPath the frame does nothing.
 */
#include "platform/pathfinding/AIDestinationSetter.h"

#include "engine/serialization/Archive.h"
#include "platform/pathfinding/AIPath.h"

namespace Platform
{

BIRDTOWN_REGISTER_COMPONENT(AIDestinationSetter)

void AIDestinationSetter::Update()
{
    if (!target)
        return;
    if (AIPath* agent = GetComponent<AIPath>())
        agent->SetDestination(target->GetPosition());
}

void AIDestinationSetter::Serialize(Engine::Archive& archive)
{
    archive.Field("target", target);
}

} // namespace Platform
