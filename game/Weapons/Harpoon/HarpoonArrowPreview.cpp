/*
 * Registers the arrow component and serializes its two points after the fields of the bullet it
 * derives from.
 */
#include "Weapons/Harpoon/HarpoonArrowPreview.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HarpoonArrowPreview)

void HarpoonArrowPreview::Serialize(Engine::Archive& archive)
{
    TrajectorySimulatedBullet::Serialize(archive);
    archive.Field("_ropeConnectionPoint", _ropeConnectionPoint);
    archive.Field("_attachPoint", _attachPoint);
}
