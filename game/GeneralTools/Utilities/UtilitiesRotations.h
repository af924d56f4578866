#pragma once
// Direction limits, rotation clamps and joint-drive blending of the toolbox, in degrees. Stateless math,
// safe from any thread.

#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

#include "engine/physics/JointTypes.h"

namespace VLM
{

namespace Utilities
{

enum class QuaternionAxis
{
    x = 0,
    y = 1,
    z = 2,
};

// Directions and rotations (degrees)

// Keeps `dir` within [minMaxAngles.x, minMaxAngles.y] degrees of `referenceVector`. A clamped result has
// the reference's length; an unclamped one is `dir` itself.
Vector3 ClampDirection(const Vector3& dir, const Vector3& referenceVector, const Vector2& minMaxAngles);
// Limits the horizontal and vertical angle of `dir` in the reference's own frame; unit result.
Vector3 ClampDirection(const Vector3& dir, const Vector3& referenceVector, const Vector2& xAxisLimits,
                       const Vector2& yAxisLimits);
// Rotation of the Euler angles of `quaternion` (each in [0, 360)) scaled per axis by `zeroedAxis`.
Quaternion WithZeroAxis(const Quaternion& quaternion, const Vector3& zeroedAxis);
// Clamps one imaginary component between those of Euler(min, min, min) and Euler(max, max, max),
// then renormalises so the result is still a rotation.
Quaternion ClampRotation(const Quaternion& rotation, float min, float max, QuaternionAxis axis);
// Spring and damper interpolated (t clamped to [0, 1]); the result has no force cap and works in forces,
// whatever `a` and `b` say.
Engine::JointDrive LerpJointDrives(const Engine::JointDrive& a, const Engine::JointDrive& b, float t);

} // namespace Utilities

} // namespace VLM
