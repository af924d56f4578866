/*
 * Solve averages the source positions, turns the bone's aim axis to that point, rolls it toward
 * world up, caps the turn and then blends by weight. The roll is about the aim direction, so it
 * keeps the aim. The cap comes after both turns because it limits their combined angle.
 */
#include "engine/animation/MultiAimConstraint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(MultiAimConstraint)

void WeightedTransform::Serialize(Archive& archive)
{
    archive.Field("transform", transform);
    archive.Field("weight", weight);
}

void MultiAimConstraint::Serialize(Archive& archive)
{
    RigConstraint::Serialize(archive);
    archive.Field("constrainedObject", constrainedObject);
    archive.Field("sourceObjects", sourceObjects);
    archive.Field("aimAxis", aimAxis);
    archive.Field("upAxis", upAxis);
    archive.Field("worldUp", worldUp);
    archive.Field("maxAngle", maxAngle);
    // Solve normalises this axis, and a zero vector has no direction. The check runs on reading
    // only, so code that sets the field must keep it non-zero.
    if (archive.IsReading() && SqrMagnitude(aimAxis) < 1e-10f)
        archive.Fail("aimAxis", "must not be zero");
}

void MultiAimConstraint::Solve(float weight)
{
    Transform* bone = constrainedObject.Get();
    if (bone == nullptr)
        return;
    Vector3 point(0.0f);
    float total = 0.0f;
    for (const WeightedTransform& source : sourceObjects)
        if (const Transform* t = source.transform.Get(); t != nullptr && source.weight > 0.0f)
        {
            point += t->GetPosition() * source.weight;
            total += source.weight;
        }
    if (total <= 0.0f)
        return;
    // Weights need not sum to 1: sources at x = 0 and x = 4 with weights 1 and 3 give 12 / 4 = 3.
    point /= total;
    Vector3 toTarget = point - bone->GetPosition();
    if (SqrMagnitude(toTarget) < 1e-10f)
        return;
    Quaternion current = bone->GetRotation();
    Vector3 aim = current * Normalize(aimAxis);
    Quaternion turn = FromToRotation(aim, toTarget);
    Quaternion aimed = turn * current;
    // Roll about the aim so the up axis leans toward world up.
    if (SqrMagnitude(upAxis) > 1e-10f && SqrMagnitude(worldUp) > 1e-10f)
    {
        Vector3 aimNow = Normalize(toTarget);
        Vector3 up = ProjectOnPlane(aimed * Normalize(upAxis), aimNow);
        Vector3 wanted = ProjectOnPlane(worldUp, aimNow);
        // Either projection vanishes when its axis is parallel to the aim; no roll is defined
        // then, so the plain aim stands.
        if (SqrMagnitude(up) > 1e-10f && SqrMagnitude(wanted) > 1e-10f)
            aimed = AngleAxis(SignedAngle(up, wanted, aimNow), aimNow) * aimed;
    }
    // With maxAngle 90, a turn of 120 degrees is cut to 90 / 120 = 0.75 of the way.
    float angle = Angle(current, aimed);
    if (angle > maxAngle && angle > 0.0f)
        aimed = Slerp(current, aimed, maxAngle / angle);
    bone->SetRotation(Slerp(current, aimed, Mathf::Clamp01(weight)));
}

} // namespace Engine
