/*
 * Holds a sphere's centre and radius, reports every change made through the setters with
 * ShapeChanged, and describes the sphere on request with both values unscaled.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::SetCenter(const Vector3& center)
{
    // Stored before ShapeChanged, so a shape described during that call already has the new
    // centre.
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::DescribeShape() const
{
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = _center;
    shape.radius = _radius;
    return shape;
}

void SphereCollider::Serialize(Archive& archive)
{
    Collider::Serialize(archive);
    archive.Field("center", _center);
    archive.Field("radius", _radius);
}

} // namespace Engine
