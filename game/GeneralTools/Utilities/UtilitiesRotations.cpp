// Direction limits and rotation clamps of the toolbox.
#include "GeneralTools/Utilities/UtilitiesRotations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VLM
{

// Limits directions and rotations and blends joint drives, keeping nothing between calls. One
// direction clamp works on the total angle from the reference: it turns the reference towards the
// direction by the limit, so with limits (10, 45) a direction 80 degrees off ends 45 degrees off.
// The other splits the direction into two angles in a frame built about the reference, clamps each
// and joins them again. The quaternion functions work on Euler angles or on one raw component.
Utilities::Vector3 Utilities::ClampDirection(const Vector3& dir, const Vector3& referenceVector,
                                             const Vector2& minMaxAngles)
{
    float angle = Engine::Angle(dir, referenceVector);
    float limit;
    if (angle > minMaxAngles.y)
        limit = minMaxAngles.y;
    else if (angle < minMaxAngles.x)
        limit = minMaxAngles.x;
    else
        return dir;
    // A zero axis (zero or opposite vectors) is no rotation, so the reference comes back as it is.
    return Engine::AngleAxis(limit, Engine::Cross(referenceVector, dir)) * referenceVector;
}

Utilities::Vector3 Utilities::ClampDirection(const Vector3& dir, const Vector3& referenceVector,
                                             const Vector2& xAxisLimits, const Vector2& yAxisLimits)
{
    Vector3 d = Engine::Normalize(dir);
    Vector3 f = Engine::Normalize(referenceVector);
    Vector3 right = Engine::Cross(Engine::Vectors::Up, f);
    // A reference within about 2 degrees of Up or its opposite leaves this cross product too short
    // to give a steady side axis, so world Right takes the place of Up.
    if (Engine::SqrMagnitude(right) < 0.001f)
        right = Engine::Cross(Engine::Vectors::Right, f);
    right = Engine::Normalize(right);
    Vector3 up = Engine::Normalize(Engine::Cross(f, right));

    float c = Engine::Dot(d, f);
    // Both angles share the forward part c, so each is measured in its own plane: parts of right
    // 1, up 0 and forward 1 give h = 45 and v = 0.
    float h = std::atan2(Engine::Dot(d, right), c) * Engine::Mathf::Rad2Deg;
    float v = std::atan2(Engine::Dot(d, up), c) * Engine::Mathf::Rad2Deg;
    h = Engine::Mathf::Clamp(h, xAxisLimits.x, xAxisLimits.y) * Engine::Mathf::Deg2Rad;
    v = Engine::Mathf::Clamp(v, yAxisLimits.x, yAxisLimits.y) * Engine::Mathf::Deg2Rad;

    Vector3 local = Engine::Normalize(Vector3(std::sin(h), std::sin(v), std::cos(h) * std::cos(v)));
    return Engine::Normalize(right * local.x + up * local.y + f * local.z);
}

Utilities::Quaternion Utilities::WithZeroAxis(const Quaternion& quaternion, const Vector3& zeroedAxis)
{
    Vector3 euler = Engine::EulerAngles(quaternion);
    // A factor of 1 keeps an angle and 0 drops it, so (1, 0, 1) removes the y turn. Fractions act
    // on the wrapped angle: a turn of -10 reads as 350, and 0.5 makes it 175.
    return Engine::Euler(euler * zeroedAxis);
}

Utilities::Quaternion Utilities::ClampRotation(const Quaternion& rotation, float min, float max, QuaternionAxis axis)
{
    int component;
    switch (axis)
    {
    case QuaternionAxis::x:
        component = 0;
        break;
    case QuaternionAxis::y:
        component = 1;
        break;
    case QuaternionAxis::z:
        component = 2;
        break;
    default:
        return rotation;
    }
    // glm stores x, y, z, w in that order, so [0..2] are the imaginary parts.
    Quaternion qMin = Engine::Euler(min, min, min);
    Quaternion qMax = Engine::Euler(max, max, max);
    float c = rotation[component];
    float cMin = qMin[component];
    float cMax = qMax[component];
    if (std::fabs(c) >= std::fabs(cMax))
        c = cMax;
    else if (std::fabs(c) <= std::fabs(cMin))
        c = cMin;
    Quaternion clamped = rotation;
    clamped[component] = c;
    // A component swapped in alone leaves a non-unit quaternion, which would scale whatever it rotates.
    return Engine::NormalizeQuaternion(clamped);
}

Engine::JointDrive Utilities::LerpJointDrives(const Engine::JointDrive& a, const Engine::JointDrive& b, float t)
{
    constexpr float largest = std::numeric_limits<float>::max();
    t = std::clamp(t, 0.0f, 1.0f);
    Engine::JointDrive drive;
    // Springs of 100 and 300 at t = 0.25 give 150. The outer clamp brings a result that overflowed
    // to infinity back to the largest finite float.
    drive.positionSpring = std::clamp(a.positionSpring + (b.positionSpring - a.positionSpring) * t, -largest, largest);
    drive.positionDamper = std::clamp(a.positionDamper + (b.positionDamper - a.positionDamper) * t, -largest, largest);
    drive.maximumForce = largest;
    drive.useAcceleration = false;
    return drive;
}

} // namespace VLM
