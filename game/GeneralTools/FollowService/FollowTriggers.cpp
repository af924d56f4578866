/*
 * Rebuilds the object's pose each frame from two transforms, and leaves it untouched while either
 * of them is missing.
 */
#include "GeneralTools/FollowService/FollowTriggers.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(FollowTriggers)

void FollowTriggers::Serialize(Engine::Archive& archive)
{
    archive.Field("_followTargetXZ", _followTargetXZ);
    archive.Field("_followTargetY", _followTargetY);
}

void FollowTriggers::Update()
{
    Engine::Transform* xz = _followTargetXZ.Get();
    Engine::Transform* y = _followTargetY.Get();
    if (xz == nullptr || y == nullptr)
        return;
    Engine::Transform& own = GetTransform();
    const Engine::Vector3 horizontal = xz->GetPosition();
    // Only the Y angle is taken over; the object keeps its own tilt. With own angles (10, 20, 5)
    // and a target heading of 90 the result is (10, 90, 5).
    const Engine::Vector3 ownAngles = Engine::EulerAngles(own.GetRotation());
    const Engine::Vector3 targetAngles = Engine::EulerAngles(xz->GetRotation());
    own.SetPositionAndRotation(Engine::Vector3(horizontal.x, y->GetPosition().y, horizontal.z),
                               Engine::Euler(ownAngles.x, targetAngles.y, ownAngles.z));
}
