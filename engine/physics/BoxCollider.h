#pragma once
// A box collider: edges `size` about `center`, both in the object's local space and scaled by
// the object's scale. Main thread only.

#include "engine/physics/Collider.h"

namespace Engine
{

class BoxCollider : public Collider
{
public:
    const Vector3& GetCenter() const { return _center; }
    void SetCenter(const Vector3& center);
    const Vector3& GetSize() const { return _size; }
    void SetSize(const Vector3& size);

    ColliderShape DescribeShape() const override;
    void Serialize(Archive& archive) override;

private:
    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
};

} // namespace Engine
