/*
 * Copies the inspector pose into the base's target before each pair of drive updates, so an edit
 * to TargetPosition or TargetRotation steers the body from the next physics step.
 */
#include "Plugins/RigidbodyTargetMatching/PlacementMatching.h"

#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlacementMatching)

void PlacementMatching::FixedUpdate()
{
    SetTargetPlacement(TargetPosition, Engine::Euler(TargetRotation));
    UpdatePosition();
    UpdateRotation();
}

void PlacementMatching::Serialize(Engine::Archive& archive)
{
    RigidbodyMatchingBase::Serialize(archive);
    archive.Field("TargetPosition", TargetPosition);
    archive.Field("TargetRotation", TargetRotation);
}
