#pragma once
// Two-bone IK shared by the humanoid limb goals and TwoBoneIKConstraint: rotates the root and
// mid bones so the tip reaches a point, bending in the plane of the hint (or of the current bend).

#include "engine/math/Quaternion.h"

namespace Engine
{

class Transform;

class TwoBoneIKSolver
{
public:
    // Positions blend from the tip's pose toward `targetPosition` by positionWeight; the tip's
    // world rotation toward `targetRotation` by rotationWeight. hintWeight 0 ignores the hint.
    static void Solve(Transform& root, Transform& mid, Transform& tip, const Vector3& targetPosition,
                      const Quaternion& targetRotation, float positionWeight, float rotationWeight,
                      const Vector3& hintPosition, float hintWeight);
};

} // namespace Engine
