#pragma once
// Makes a bone follow the weighted blend of source transforms as if it were their child,
// keeping the offset it had to each source when enabled (maintainOffset) or none.

#include "engine/animation/MultiAimConstraint.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace Engine
{

class MultiParentConstraint final : public RigConstraint
{
public:
    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void Solve(float weight) override;

    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    bool maintainOffset = true;
    bool constrainPosition = true;
    bool constrainRotation = true;

    // Takes the offsets to the sources from the current pose (done when enabled).
    void CaptureOffsets();

private:
    struct Offset
    {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Offset> _offsets;
};

} // namespace Engine
