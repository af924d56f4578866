#pragma once
// Base of the rig constraints: a weight (0..1) and a Solve step the AnimationSystem runs after
// the animators, with the weight of the Rig above it (1 without one) folded in. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{

class Rig;

class RigConstraint : public Behaviour
{
public:
    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    float GetWeight() const { return _weight; }
    void SetWeight(float weight);
    // This weight times the enclosing rig's; 0 while that rig is disabled.
    float EffectiveWeight() const;

    // Applies the constraint with `weight` (> 0).
    virtual void Solve(float weight) = 0;

protected:
    RigConstraint() = default;

private:
    float _weight = 1.0f;
    Ref<Rig> _rig;
};

} // namespace Engine
