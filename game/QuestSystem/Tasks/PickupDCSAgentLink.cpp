/*
 * Registers the link component and serializes its pickups and agent, which the bring-object task
 * reads from the public fields.
 */
#include "QuestSystem/Tasks/PickupDCSAgentLink.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GrabSystem/Pickup.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PickupDCSAgentLink)

void PickupDCSAgentLink::Serialize(Engine::Archive& archive)
{
    archive.Field("Pickups", Pickups);
    archive.Field("DistanceCheckAgent", DistanceCheckAgent);
}
