#include "GrabSystem/Pickup.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Pickup)

void Pickup::Serialize(Engine::Archive& archive)
{
    archive.Field("GrabAnimationClip", GrabAnimationClip);
    archive.Field("AttackAnimationClip", AttackAnimationClip);
}
