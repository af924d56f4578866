#pragma once
// Turns a bone so its aim axis points at the weighted average of source points, keeping its up
// axis toward world up, limited to maxAngle degrees away from the animated pose.

#include "engine/animation/RigConstraint.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{

class Transform;

struct WeightedTransform
{
    Ref<Transform> transform;
    float weight = 1.0f;
    void Serialize(Archive& archive);
};

class MultiAimConstraint final : public RigConstraint
{
public:
    void Serialize(Archive& archive) override;
    void Solve(float weight) override;

    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    Vector3 aimAxis{0.0f, 0.0f, 1.0f}; // local
    Vector3 upAxis{0.0f, 1.0f, 0.0f};  // local
    Vector3 worldUp{0.0f, 1.0f, 0.0f};
    float maxAngle = 180.0f;
};

} // namespace Engine
