/*
 * Packs bone matrices into dual quaternions and applies them to points; TransformPoint undoes the
 * packing that BoneDualQuaternion does with QuatMul.
 */
#include "Plugins/Flexmesh/Data/FlexmeshData.h"

#include <cmath>

namespace VLM::Flexmesh
{

using Engine::Vector3;
using Engine::Vector4;

Vector4 QuatMul(const Vector4& a, const Vector4& b)
{
    Vector3 av(a);
    Vector3 bv(b);
    Vector3 xyz = a.w * bv + b.w * av + glm::cross(av, bv);
    return {xyz, a.w * b.w - glm::dot(av, bv)};
}

DualQuaternion BoneDualQuaternion(const Engine::Matrix4x4& localToWorld, const Engine::Matrix4x4& bindPose)
{
    Engine::Matrix4x4 m = localToWorld;
    for (int c = 0; c < 3; ++c)
    {
        float length = glm::length(Vector3(m[c]));
        // A zero-length axis stays as it is, which avoids a division by zero.
        if (length > 0.0f)
        {
            m[c].x /= length;
            m[c].y /= length;
            m[c].z /= length;
        }
    }
    Engine::Matrix4x4 s = m * bindPose;
    // Orthonormalised rotation: a bind pose with scale (or shear) must not leak into the quaternion.
    Vector3 c0 = glm::normalize(Vector3(s[0]));
    Vector3 c1 = Vector3(s[1]);
    c1 = glm::normalize(c1 - glm::dot(c1, c0) * c0);
    // Built from the other two axes, so the basis is a proper rotation even if the matrix mirrors.
    Vector3 c2 = glm::cross(c0, c1);
    Engine::Quaternion q = glm::quat_cast(Engine::Matrix3x3(c0, c1, c2));
    q = glm::normalize(q);
    Vector4 real(q.x, q.y, q.z, q.w);
    Vector4 t(Vector3(s[3]), 0.0f);
    return {real, 0.5f * QuatMul(t, real)};
}

Vector3 TransformPoint(const DualQuaternion& dq, const Vector3& point)
{
    // The quaternion constructor takes w first, while the record stores it last.
    Engine::Quaternion q(dq.real.w, dq.real.x, dq.real.y, dq.real.z);
    Vector4 conj(-dq.real.x, -dq.real.y, -dq.real.z, dq.real.w);
    // As dual is 0.5 * t * real, 2 * dual * conj(real) returns t for a unit real part.
    Vector3 translation = Vector3(2.0f * QuatMul(dq.dual, conj));
    return q * point + translation;
}

} // namespace VLM::Flexmesh
