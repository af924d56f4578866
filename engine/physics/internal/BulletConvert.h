#pragma once
// The one place engine math meets Bullet math. Both use the same axes and the same rotation
// sense, so conversions copy components; only the quaternion's element order differs.
// Included by engine/physics sources only.

#include "engine/math/Quaternion.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace Engine::Detail
{

inline btVector3 ToBullet(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 ToEngine(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline Quaternion ToEngine(const btQuaternion& q)
{
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

} // namespace Engine::Detail
