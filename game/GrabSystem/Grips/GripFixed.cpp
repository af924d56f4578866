/*
 * Answers where a paw should take hold of a grip that has one grab point per paw. The left and
 * right methods pass their point, picked by Point(), to GetGrabPoint(), which turns it and the
 * paw's own transform into a world pose. The squared distances let grips be ranked for a paw. None
 * of the queries changes the grip, so they can be asked at any time.
 */
#include "GrabSystem/Grips/GripFixed.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(GripFixed)

void GripFixed::Start()
{
    // A point left unset becomes the grip's own transform, so a grip with no points is held at its
    // origin.
    if (_grabPointLeft.Get() == nullptr)
        _grabPointLeft = &GetTransform();
    if (_grabPointRight.Get() == nullptr)
        _grabPointRight = &GetTransform();
}

const Engine::Transform& GripFixed::Point(bool left) const
{
    // The fallback is repeated here because a query may come before Start has run.
    const Engine::Transform* point = left ? _grabPointLeft.Get() : _grabPointRight.Get();
    return point != nullptr ? *point : GetTransform();
}

void GripFixed::GetGrabPoint(const Engine::Transform& point, Engine::Vector3& position, Engine::Quaternion& rotation,
                             const Engine::Transform& attachPoint) const
{
    Engine::Vector3 forward = point.Forward();
    // Without a fixed rotation the point still gives position and up axis, and only the heading
    // comes from the paw.
    if (!_fixedRotation)
    {
        // The paw's heading in the grip's horizontal plane.
        Engine::Vector3 local = GetTransform().InverseTransformDirection(attachPoint.Forward());
        // Dropping y in the grip's own space removes the paw's pitch relative to the grip: a local
        // heading of (0.6, -0.8, 0) becomes (0.6, 0, 0), so a paw reaching steeply down still gets
        // a level hold.
        local.y = 0.0f;
        forward = GetTransform().TransformDirection(local);
    }
    Engine::Vector3 up = point.Up();
    // A negative dot means the paw's up is more than 90 degrees from the point's. Flipping up then
    // spares the paw a half roll, and this applies to a fixed rotation too.
    if (_allowUpsideDownGrab && Engine::Dot(up, attachPoint.Up()) < 0.0f)
        up = -up;
    rotation = Engine::LookRotation(forward, up);
    position = point.GetPosition();
}

void GripFixed::GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                                 const Engine::Transform& attachPoint) const
{
    GetGrabPoint(Point(true), position, rotation, attachPoint);
}

void GripFixed::GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                  const Engine::Transform& attachPoint) const
{
    GetGrabPoint(Point(false), position, rotation, attachPoint);
}

void GripFixed::GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                       const Engine::Transform& /*attachPoint*/) const
{
    const Engine::Transform& point = Point(false);
    rotation = point.GetLocalRotation();
    const Engine::Transform* parent = point.GetParent();
    // The product is per component: a local position of (0, 0.2, 0) under a parent scaled by 0.5
    // gives (0, 0.1, 0). Only the direct parent's scale counts.
    position = point.GetLocalPosition() * (parent != nullptr ? parent->GetLocalScale() : Engine::Vector3(1.0f));
}

float GripFixed::GetDistanceSquaredLeft(const Engine::Transform& from) const
{
    // Dividing by Weight makes heavier grips seem nearer: at 0.4 m with Weight 4 the result is
    // 0.16 / 4 = 0.04, the same as Weight 1 at 0.2 m. Weight has to be above zero for this order
    // to hold.
    return Engine::SqrMagnitude(from.GetPosition() - Point(true).GetPosition()) / Weight;
}

float GripFixed::GetDistanceSquaredRight(const Engine::Transform& from) const
{
    return Engine::SqrMagnitude(from.GetPosition() - Point(false).GetPosition()) / Weight;
}

void GripFixed::Serialize(Engine::Archive& archive)
{
    GripBase::Serialize(archive);
    archive.Field("_grabPointLeft", _grabPointLeft);
    archive.Field("_grabPointRight", _grabPointRight);
    archive.Field("_fixedRotation", _fixedRotation);
    archive.Field("_allowUpsideDownGrab", _allowUpsideDownGrab);
}
