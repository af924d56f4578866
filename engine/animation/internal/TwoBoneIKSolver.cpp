#include "engine/animation/internal/TwoBoneIKSolver.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace Engine
{

namespace
{
// Angle at the corner between sides b and c of a triangle whose third side is a (radians).
float CornerAngle(float a, float b, float c)
{
    if (b <= 1e-6f || c <= 1e-6f)
        return 0.0f;
    float cosine = Mathf::Clamp((b * b + c * c - a * a) / (2.0f * b * c), -1.0f, 1.0f);
    return std::acos(cosine);
}
} // namespace

void TwoBoneIKSolver::Solve(Transform& root, Transform& mid, Transform& tip, const Vector3& targetPosition,
                            const Quaternion& targetRotation, float positionWeight, float rotationWeight,
                            const Vector3& hintPosition, float hintWeight)
{
    positionWeight = Mathf::Clamp01(positionWeight);
    rotationWeight = Mathf::Clamp01(rotationWeight);
    hintWeight = Mathf::Clamp01(hintWeight);
    const Quaternion tipRotation = tip.GetRotation();
    if (positionWeight > 0.0f)
    {
        Vector3 a = root.GetPosition();
        Vector3 b = mid.GetPosition();
        Vector3 c = tip.GetPosition();
        Vector3 t = Lerp(c, targetPosition, positionWeight);
        Vector3 ab = b - a;
        Vector3 bc = c - b;
        Vector3 ac = c - a;
        Vector3 at = t - a;
        float abLength = Magnitude(ab);
        float bcLength = Magnitude(bc);
        float acLength = Magnitude(ac);
        float atLength = std::min(Magnitude(at), (abLength + bcLength) * 0.99999f);

        // Bend axis: the plane of the current bend, or any plane through a straight chain; the hint
        // step below turns the bend toward the hint.
        Vector3 axis = Cross(ab, bc);
        if (SqrMagnitude(axis) < 1e-10f)
        {
            axis = Cross(at, Vectors::Up);
            if (SqrMagnitude(axis) < 1e-10f)
                axis = Cross(at, Vectors::Right);
        }
        axis = Normalize(axis);

        // Open or close the mid joint to the angle that gives the wanted root-to-tip distance.
        float oldAngle = CornerAngle(acLength, abLength, bcLength);
        float newAngle = CornerAngle(atLength, abLength, bcLength);
        float turn = (oldAngle - newAngle) * Mathf::Rad2Deg;
        if (std::abs(turn) > 1e-5f)
            mid.SetRotation(AngleAxis(turn, axis) * mid.GetRotation());

        // Swing the root so the tip lies on the line to the target.
        Vector3 acNow = tip.GetPosition() - a;
        if (SqrMagnitude(acNow) > 1e-12f && SqrMagnitude(at) > 1e-12f)
            root.SetRotation(FromToRotation(acNow, at) * root.GetRotation());

        // Turn the chain about the root-target line so the mid bone points toward the hint.
        if (hintWeight > 0.0f && SqrMagnitude(at) > 1e-12f)
        {
            Vector3 line = Normalize(at);
            Vector3 toMid = ProjectOnPlane(mid.GetPosition() - a, line);
            Vector3 toHint = ProjectOnPlane(hintPosition - a, line);
            if (SqrMagnitude(toMid) > 1e-10f && SqrMagnitude(toHint) > 1e-10f)
            {
                float angle = SignedAngle(toMid, toHint, line) * hintWeight;
                root.SetRotation(AngleAxis(angle, line) * root.GetRotation());
            }
        }
    }
    tip.SetRotation(Slerp(tipRotation, targetRotation, rotationWeight));
}

} // namespace Engine
