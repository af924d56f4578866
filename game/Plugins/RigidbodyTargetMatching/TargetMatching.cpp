/*
 * Refreshes the base's stored pose from Target before the drives run; an empty Target skips only
 * the copy, and both drives still act.
 */
#include "Plugins/RigidbodyTargetMatching/TargetMatching.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TargetMatching)

void TargetMatching::FixedUpdate()
{
    if (const Engine::Transform* target = Target.Get())
        SetTargetPlacement(*target);
    UpdatePosition();
    UpdateRotation();
}

void TargetMatching::Serialize(Engine::Archive& archive)
{
    RigidbodyMatchingBase::Serialize(archive);
    archive.Field("Target", Target);
}
