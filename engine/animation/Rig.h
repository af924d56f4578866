#pragma once
// A group of rig constraints under one object, blended in and out together: each constraint
// below it (in its subtree) applies with rig weight x its own weight. Constraints run after the
// animators have posed the bones and before skinning. Main thread only.

#include "engine/core/Behaviour.h"

namespace Engine
{

class Rig final : public Behaviour
{
public:
    void Serialize(Archive& archive) override;

    float GetWeight() const { return _weight; }
    // Clamped to 0..1.
    void SetWeight(float weight);

private:
    float _weight = 1.0f;
};

} // namespace Engine
