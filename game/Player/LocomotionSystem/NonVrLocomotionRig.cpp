/*
 * Binds the rig's ground point to the archive under the key GroundPoint, which differs from the
 * member name.
 */
#include "Player/LocomotionSystem/NonVrLocomotionRig.h"

#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::NonVrLocomotionRig;
BIRDTOWN_REGISTER_COMPONENT(NonVrLocomotionRig)

namespace Velmora::VR::Locomotion
{

void NonVrLocomotionRig::Serialize(Engine::Archive& archive)
{
    archive.Field("GroundPoint", _groundPoint);
}

} // namespace Velmora::VR::Locomotion
