#pragma once
// Bends a root-mid-tip chain (upper leg, knee, foot) so the tip reaches a target, bending toward
// a hint. The chain's length is its rest length x lengthMultiplier (the bones stretch or shrink
// to it), so a multiplier above 1 lets the tip reach targets beyond the rest length; a target
// out of reach leaves the chain straight, pointing at it. Rest lengths are taken when enabled.

#include "engine/animation/RigConstraint.h"
#include "engine/math/Quaternion.h"

namespace Engine
{

class Transform;

class TwoBoneIKConstraint final : public RigConstraint
{
public:
    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void Solve(float weight) override;

    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;
    float targetPositionWeight = 1.0f;
    float targetRotationWeight = 1.0f;
    float hintWeight = 1.0f;
    float lengthMultiplier = 1.0f;

    // Captures the chain's rest lengths from the current pose (done when enabled, and on the first
    // solve after the bones change).
    void CaptureRestPose();

private:
    Vector3 _midRest{0.0f}; // local positions at rest
    Vector3 _tipRest{0.0f};
    bool _hasRest = false;
    const Transform* _restMid = nullptr; // the bones the rest pose belongs to
    const Transform* _restTip = nullptr;
    float _appliedMultiplier = 1.0f;
};

} // namespace Engine
