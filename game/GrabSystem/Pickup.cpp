#include "GrabSystem/Pickup.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Pickup)

void Pickup::Serialize(Engine::Archive& archive)
{
    archive.Field("GrabAnimationClip", GrabAnimationClip);
    archive.Field("AttackAnimationClip", AttackAnimationClip);
}

void Pickup::Grab(bool left)
{
    bool& flag = left ? _grabbedLeft : _grabbedRight;
    if (flag)
        return;
    flag = true;
    OnGrab.Invoke(left);
}

void Pickup::Release(bool left)
{
    bool& flag = left ? _grabbedLeft : _grabbedRight;
    if (!flag)
        return;
    flag = false;
    OnUngrab.Invoke(left);
}
