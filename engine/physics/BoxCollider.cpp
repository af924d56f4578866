/*
 * Stores a box's centre and size and hands them out unscaled through DescribeShape; each setter
 * calls ShapeChanged after storing, so that whatever reacts to the change finds the new values.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::SetCenter(const Vector3& center)
{
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size)
{
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::DescribeShape() const
{
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = _center;
    shape.size = _size;
    return shape;
}

void BoxCollider::Serialize(Archive& archive)
{
    Collider::Serialize(archive);
    archive.Field("center", _center);
    archive.Field("size", _size);
}

} // namespace Engine
