/*
 * Answers where a paw should take hold of a grip that can be held anywhere along a segment. Each
 * query resolves the two ends for its paw through End(), and ClosestPoint() projects a position
 * onto the segment between them. GetGrabPoint() adds a rotation to that point, while the distance
 * methods measure how far the paw is from it. Nothing is cached, so a segment that moves is
 * followed from one query to the next.
 */
#include "GrabSystem/Grips/GripLinear.h"

#include "GeneralTools/Utilities/UtilitiesVectors.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(GripLinear)

const Engine::Transform& GripLinear::End(const Engine::Ref<Engine::Transform>& end) const
{
    // Resolved on each call, so an unset end needs no setup in Start and simply follows the grip's
    // transform.
    const Engine::Transform* transform = end.Get();
    return transform != nullptr ? *transform : GetTransform();
}

Engine::Vector3 GripLinear::ClosestPoint(bool left, const Engine::Vector3& point) const
{
    const Engine::Transform& from = End(left ? _grabPointLeftFrom : _grabPointRightFrom);
    const Engine::Transform& to = End(left ? _grabPointLeftTo : _grabPointRightTo);
    // The line is finite, so a point past an end is held to that end: with ends at (0, 0, 0) and
    // (0, 1, 0), a paw at (0.3, 1.4, 0) gets (0, 1, 0), not (0, 1.4, 0).
    return VLM::Utilities::GetClosestPointOnFiniteLine(point, from.GetPosition(), to.GetPosition());
}

void GripLinear::GetGrabPoint(bool left, Engine::Vector3& position, Engine::Quaternion& rotation,
                              const Engine::Transform& attachPoint) const
{
    // The position follows the paw along the segment in both rotation modes; the To end has a say
    // in the position but not in the rotation.
    position = ClosestPoint(left, attachPoint.GetPosition());
    const Engine::Transform& from = End(left ? _grabPointLeftFrom : _grabPointRightFrom);
    // Returns before the upside-down test, so a fixed rotation is never flipped here, whatever
    // _allowUpsideDownGrab says.
    if (_fixedRotation)
    {
        rotation = from.GetRotation();
        return;
    }
    // The paw's heading in the grip's horizontal plane, about the From end's up axis.
    Engine::Vector3 local = GetTransform().InverseTransformDirection(attachPoint.Forward());
    // Removes the part of the paw's heading along the grip's local y axis, so its pitch does not
    // tilt the hold.
    local.y = 0.0f;
    Engine::Vector3 up = from.Up();
    // Below zero the paw is more than 90 degrees from the From end's up axis, and the grip is
    // taken the other way up instead of rolling the paw over.
    if (_allowUpsideDownGrab && Engine::Dot(up, attachPoint.Up()) < 0.0f)
        up = -up;
    rotation = Engine::LookRotation(GetTransform().TransformDirection(local), up);
}

void GripLinear::GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                                  const Engine::Transform& attachPoint) const
{
    GetGrabPoint(true, position, rotation, attachPoint);
}

void GripLinear::GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                   const Engine::Transform& attachPoint) const
{
    GetGrabPoint(false, position, rotation, attachPoint);
}

void GripLinear::GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                        const Engine::Transform& /*attachPoint*/) const
{
    // At its parent's scale (the pickup's grab scale once held), so the To end itself lands on the paw.
    const Engine::Transform& to = End(_grabPointRightTo);
    // The scale is that of the direct parent, applied per component, and it does not touch the
    // rotation.
    const Engine::Transform* parent = to.GetParent();
    position = to.GetLocalPosition() * (parent != nullptr ? parent->GetLocalScale() : Engine::Vector3(1.0f));
    rotation = to.GetLocalRotation();
}

float GripLinear::GetDistanceSquaredLeft(const Engine::Transform& from) const
{
    const Engine::Vector3 point = from.GetPosition();
    // Measured to the nearest point and not to an end, so a paw beside the middle of a long bar is
    // as close as one beside its tip. A paw at (0.3, 1.4, 0) by a segment from (0, 0, 0) to (0, 1,
    // 0) gets 0.09 + 0.16 = 0.25.
    return Engine::SqrMagnitude(point - ClosestPoint(true, point));
}

float GripLinear::GetDistanceSquaredRight(const Engine::Transform& from) const
{
    const Engine::Vector3 point = from.GetPosition();
    return Engine::SqrMagnitude(point - ClosestPoint(false, point));
}

void GripLinear::Serialize(Engine::Archive& archive)
{
    GripBase::Serialize(archive);
    archive.Field("_grabPointLeftFrom", _grabPointLeftFrom);
    archive.Field("_grabPointLeftTo", _grabPointLeftTo);
    archive.Field("_grabPointRightFrom", _grabPointRightFrom);
    archive.Field("_grabPointRightTo", _grabPointRightTo);
    archive.Field("_fixedRotation", _fixedRotation);
    archive.Field("_allowUpsideDownGrab", _allowUpsideDownGrab);
}
