#pragma once
// A sphere collider of `radius` (metres, times the largest axis of the object's scale) about
// `center` (object local space). Main thread only.

#include "engine/physics/Collider.h"

namespace Engine
{

class SphereCollider : public Collider
{
public:
    const Vector3& GetCenter() const { return _center; }
    void SetCenter(const Vector3& center);
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape DescribeShape() const override;
    void Serialize(Archive& archive) override;

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
};

} // namespace Engine
