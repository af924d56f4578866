/*
 * Describes a capsule to the physics code. Each accepted setter stores its value and calls
 * ShapeChanged, which only flags the shape, and DescribeShape later copies the current fields into
 * a ColliderShape of kind Capsule.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetCenter(const Vector3& center)
{
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction)
{
    // A refused direction keeps the previous axis and does not flag the shape as changed.
    if (direction < 0 || direction > 2)
    {
        Log::Error("[CapsuleCollider] direction {} is not an axis (0, 1 or 2)", direction);
        return;
    }
    _direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::DescribeShape() const
{
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = _center;
    shape.radius = _radius;
    shape.height = _height;
    shape.direction = _direction;
    return shape;
}

void CapsuleCollider::Serialize(Archive& archive)
{
    Collider::Serialize(archive);
    archive.Field("center", _center);
    archive.Field("radius", _radius);
    archive.Field("height", _height);
    archive.Field("direction", _direction);
    // Reading writes _direction without passing through SetDirection, so the range is checked
    // again here.
    if (_direction < 0 || _direction > 2)
        archive.Fail("direction", "a capsule's direction is 0, 1 or 2");
}

} // namespace Engine
