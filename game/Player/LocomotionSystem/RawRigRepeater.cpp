/*
 * Mirrors another transform's pose in local space, so each object's own parent still decides where
 * it ends up in the world.
 */
#include "Player/LocomotionSystem/RawRigRepeater.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RawRigRepeater)

void RawRigRepeater::Serialize(Engine::Archive& archive)
{
    archive.Field("_rawRig", _rawRig);
}

void RawRigRepeater::FixedUpdate()
{
    // Without a source, the last pose stays.
    if (const Engine::Transform* raw = _rawRig.Get())
    {
        GetTransform().SetLocalPosition(raw->GetLocalPosition());
        GetTransform().SetLocalRotation(raw->GetLocalRotation());
    }
}
