#include "GrabSystem/Grips/GripBase.h"

#include "GrabSystem/Pickup.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(GripBase)

void GripBase::Serialize(Engine::Archive& archive)
{
    archive.Field("pickup", _pickup);
    archive.Field("RetargetGripInFly", RetargetGripInFly);
    archive.Field("RetargetGrip", RetargetGrip);
}
