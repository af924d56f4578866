/*
 * Loads and stores the tracker's settings and does no other work.
 */
#include "Player/LocomotionSystem/LocomotionControllersTracker.h"

#include "Player/LocomotionSystem/LocomotionRig.h"

#include "engine/serialization/Archive.h"

using QT_Locomotion::Scripts::Locomotion::LocomotionControllersTracker;
BIRDTOWN_REGISTER_COMPONENT(LocomotionControllersTracker)

namespace QT_Locomotion::Scripts::Locomotion
{

void LocomotionControllersTracker::Serialize(Engine::Archive& archive)
{
    // The quoted names are the keys of the stored data and need not match the members. Renaming a
    // member is harmless, but changing a key detaches the value already saved under it. The same
    // holds for the underscores, which some keys have and others lack.
    archive.Field("locomotionRig", locomotionRig);
    archive.Field("headPosition", headPosition);
    archive.Field("headRotation", headRotation);
    archive.Field("leftHandPosition", leftHandPosition);
    archive.Field("leftHandRotation", leftHandRotation);
    archive.Field("rightHandPosition", rightHandPosition);
    archive.Field("rightHandRotation", rightHandRotation);
    archive.Field("PositionOffset", PositionOffset);
    archive.Field("RotationOffset", RotationOffset);
    archive.Field("_heightOffset", _heightOffset);
    archive.Field("_isInReset", _isInReset);
    archive.Field("TrackControllers", TrackControllers);
}

} // namespace QT_Locomotion::Scripts::Locomotion
