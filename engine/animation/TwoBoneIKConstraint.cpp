/*
 * Stretches a two-bone chain to its multiplied rest length, then hands it to TwoBoneIKSolver.
 * Enabling captures the local positions of mid and tip as the rest pose, and Solve captures again
 * when either bone has changed. Stretched positions are computed from that rest pose, so repeated
 * solves don't compound.
 */
#include "engine/animation/TwoBoneIKConstraint.h"

#include "engine/animation/internal/TwoBoneIKSolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(TwoBoneIKConstraint)

void TwoBoneIKConstraint::Serialize(Archive& archive)
{
    RigConstraint::Serialize(archive);
    archive.Field("root", root);
    archive.Field("mid", mid);
    archive.Field("tip", tip);
    archive.Field("target", target);
    archive.Field("hint", hint);
    archive.Field("targetPositionWeight", targetPositionWeight);
    archive.Field("targetRotationWeight", targetRotationWeight);
    archive.Field("hintWeight", hintWeight);
    archive.Field("lengthMultiplier", lengthMultiplier);
    // The negated test also rejects NaN, which a plain <= 0 comparison would let through.
    if (archive.IsReading() && !(lengthMultiplier > 0.0f))
        archive.Fail("lengthMultiplier", "must be above 0");
}

void TwoBoneIKConstraint::OnEnable()
{
    RigConstraint::OnEnable();
    CaptureRestPose();
}

void TwoBoneIKConstraint::CaptureRestPose()
{
    _hasRest = mid && tip;
    _restMid = mid.Get();
    _restTip = tip.Get();
    if (!_hasRest)
        return;
    _midRest = mid->GetLocalPosition();
    _tipRest = tip->GetLocalPosition();
    _appliedMultiplier = 1.0f;
}

void TwoBoneIKConstraint::Solve(float weight)
{
    Transform* a = root.Get();
    Transform* b = mid.Get();
    Transform* c = tip.Get();
    Transform* goal = target.Get();
    if (a == nullptr || b == nullptr || c == nullptr || goal == nullptr)
        return;
    if (!_hasRest || _restMid != b || _restTip != c)
        CaptureRestPose();
    // Stretch (or shrink) the chain to its length for this frame.
    float multiplier = lengthMultiplier > 0.0f ? lengthMultiplier : 1.0f;
    // The second test covers the return to 1: after a frame at 1.25, one more write puts the rest
    // positions back, and later solves leave them alone. A mid bone resting at (0, -0.4, 0) sits
    // at (0, -0.5, 0) for 1.25.
    if (_hasRest && (multiplier != 1.0f || _appliedMultiplier != 1.0f))
    {
        b->SetLocalPosition(_midRest * multiplier);
        c->SetLocalPosition(_tipRest * multiplier);
        _appliedMultiplier = multiplier;
    }
    Transform* bend = hint.Get();
    // Without a hint the zero vector is only a filler and goes in with weight 0.
    TwoBoneIKSolver::Solve(*a, *b, *c, goal->GetPosition(), goal->GetRotation(), weight * targetPositionWeight,
                           weight * targetRotationWeight, bend != nullptr ? bend->GetPosition() : Vector3(0.0f),
                           bend != nullptr ? weight * hintWeight : 0.0f);
}

} // namespace Engine
