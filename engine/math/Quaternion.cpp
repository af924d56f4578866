/*
 * Builds, converts, blends and applies rotations on top of glm, with angles in degrees at the
 * interface and radians inside. AngleAxis is the base for Euler and for the half-turn case of
 * FromToRotation, while Slerp and RotateTowards both end in SlerpUnclamped. Degenerate input such
 * as a zero axis or direction mostly falls back to the identity, so callers get a usable rotation
 * and not NaN.
 */
#include "engine/math/Quaternion.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine
{

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    Vector3 unit = Normalize(axis);
    if (SqrMagnitude(unit) == 0.0f)
        return Quaternions::Identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

Quaternion Euler(float x, float y, float z)
{
    // The rightmost factor acts first, which gives the Z, X, Y order; EulerAngles assumes this
    // same product, so the two must change together.
    return AngleAxis(y, Vectors::Up) * AngleAxis(x, Vectors::Right) * AngleAxis(z, Vectors::Forward);
}

Quaternion Euler(const Vector3& degrees)
{
    return Euler(degrees.x, degrees.y, degrees.z);
}

namespace
{
float Wrap360(float degrees)
{
    // fmod keeps the sign of its input: -450 becomes -90, then 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which belongs at 0.
    if (wrapped >= 360.0f)
        wrapped -= 360.0f;
    return wrapped;
}
} // namespace

Vector3 EulerAngles(const Quaternion& q)
{
    // Rotation matrix of R = Ry * Rx * Rz; read X from the (1,2) entry, then Y and Z.
    Matrix3x3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float sinX = -m[2][1];
    // Rounding can push the entry slightly past 1, where asin returns NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Away from pitch +-90 each atan2 pair below shares the factor cos(x), which cancels. Beyond
    // about 89.2 degrees that factor is too close to 0 for the ratios to be reliable.
    if (std::fabs(sinX) < 0.9999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: fold Z into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At the pole Y and Z turn about the same axis, so only their combination is defined and Y
        // carries all of it.
        z = 0.0f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = Normalize(forward);
    if (SqrMagnitude(f) == 0.0f)
        return Quaternions::Identity;
    Vector3 right = Normalize(Cross(up, f));
    if (SqrMagnitude(right) == 0.0f)
    {
        // Up is parallel to forward: pick any perpendicular right.
        right = Normalize(Cross(std::fabs(f.y) < 0.99f ? Vectors::Up : Vectors::Right, f));
    }
    // Both inputs are perpendicular unit vectors, so the result already has unit length. The order
    // f, right matters: swapping it would mirror the basis, which no quaternion can represent.
    Vector3 trueUp = Cross(f, right);
    Matrix3x3 basis(right, trueUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    Vector3 a = Normalize(from);
    Vector3 b = Normalize(to);
    if (SqrMagnitude(a) == 0.0f || SqrMagnitude(b) == 0.0f)
        return Quaternions::Identity;
    float d = Mathf::Clamp(Engine::Dot(a, b), -1.0f, 1.0f);
    // Directions within about 0.08 degrees of each other count as equal.
    if (d > 0.999999f)
        return Quaternions::Identity;
    if (d < -0.999999f)
    {
        // For opposite vectors any axis perpendicular to `a` gives a valid half turn. The cross
        // product with Right vanishes when `a` lies along X, hence the second try with Up.
        Vector3 axis = Cross(Vectors::Right, a);
        if (SqrMagnitude(axis) < 1e-6f)
            axis = Cross(Vectors::Up, a);
        return AngleAxis(180.0f, axis);
    }
    return glm::rotation(a, b);
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    return glm::normalize(glm::slerp(a, b, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign makes the blend take the shorter way
    // round.
    Quaternion target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quaternion(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                                     a.z + (target.z - a.z) * t));
}

float Dot(const Quaternion& a, const Quaternion& b)
{
    return glm::dot(a, b);
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    // The absolute value treats q and -q as equal, and the cap keeps acos in its domain. The dot
    // product yields the cosine of half the angle, hence the doubling below.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    // Angle reports 0 below roughly 0.16 degrees, so the last sliver snaps to `to` and the
    // division never gets a zero.
    if (angle == 0.0f)
        return to;
    // With 90 degrees left and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q)
{
    return glm::inverse(q);
}

Quaternion NormalizeQuaternion(const Quaternion& q)
{
    float length = std::sqrt(glm::dot(q, q));
    if (length < Mathf::Epsilon)
        return Quaternions::Identity;
    return Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
}

void ToAngleAxis(const Quaternion& q, float& degrees, Vector3& axis)
{
    Quaternion n = NormalizeQuaternion(q);
    degrees = 2.0f * std::acos(Mathf::Clamp(n.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // Sine of the half angle, the length of the vector part. Near 0 there is no meaningful axis,
    // so Right is returned to keep it unit length.
    float s = std::sqrt(std::max(0.0f, 1.0f - n.w * n.w));
    axis = s < 1e-6f ? Vectors::Right : Vector3(n.x, n.y, n.z) / s;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    Matrix4x4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies scale before rotation, along the object's own axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point)
{
    Vector4 p = m * Vector4(point, 1.0f);
    // The divide matters for projective matrices; it is skipped for w = 1, where it changes
    // nothing, and for w = 0, where it is undefined.
    return p.w != 0.0f && p.w != 1.0f ? Vector3(p) / p.w : Vector3(p);
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& direction)
{
    // w = 0 leaves out the translation column.
    return Vector3(m * Vector4(direction, 0.0f));
}

Matrix4x4 InverseMatrix(const Matrix4x4& m)
{
    return glm::inverse(m);
}

} // namespace Engine
