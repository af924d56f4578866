#pragma once
// A capsule collider along one local axis (`direction` 0 x, 1 y, 2 z): `height` end to end with
// the caps, `radius` of the caps, about `center`. A height below twice the radius gives a
// sphere. Main thread only.

#include "engine/physics/Collider.h"

namespace Engine
{

class CapsuleCollider : public Collider
{
public:
    const Vector3& GetCenter() const { return _center; }
    void SetCenter(const Vector3& center);
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    float GetHeight() const { return _height; }
    void SetHeight(float height);
    int GetDirection() const { return _direction; }
    // 0, 1 or 2; other values are refused with a log line.
    void SetDirection(int direction);

    ColliderShape DescribeShape() const override;
    void Serialize(Archive& archive) override;

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace Engine
