#pragma once
// Rotations. Euler angles are degrees applied Z, then X, then Y (about the parent's axes),
// and read back in [0, 360). Positive angles turn clockwise when looking along the axis.

#include "engine/math/Vector.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace Engine
{

using Quaternion = glm::quat;
using Matrix3x3 = glm::mat3;
using Matrix4x4 = glm::mat4;

namespace Quaternions
{
inline const Quaternion Identity{1.0f, 0.0f, 0.0f, 0.0f};
}

// Rotation of `degrees` about `axis` (need not be unit).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Z, then X, then Y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Euler angles in [0, 360) that Euler() turns back into `q`.
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose +Z is `forward` and whose +Y lies as close to `up` as it can. Identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::Up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
Quaternion NormalizeQuaternion(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Angle in degrees and unit axis of `q`.
void ToAngleAxis(const Quaternion& q, float& degrees, Vector3& axis);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v)
{
    return q * v;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point);
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& direction);
Matrix4x4 InverseMatrix(const Matrix4x4& m);

} // namespace Engine
