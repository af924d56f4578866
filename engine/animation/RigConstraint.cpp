/*
 * Registers a constraint with the AnimationSystem while it is enabled and combines its weight with
 * that of the Rig above it.
 */
#include "engine/animation/RigConstraint.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

void RigConstraint::Serialize(Archive& archive)
{
    Behaviour::Serialize(archive);
    archive.Field("weight", _weight);
    if (archive.IsReading())
        _weight = Mathf::Clamp01(_weight);
}

void RigConstraint::OnEnable()
{
    // Looked up on enabling only, so a move under another Rig takes effect at the next enable.
    _rig = GetComponentInParent<Rig>(true);
    AnimationSystem::Of(GetRuntime()).Register(*this);
}

void RigConstraint::OnDisable()
{
    if (AnimationSystem* system = AnimationSystem::Find(GetRuntime()))
        system->Unregister(*this);
}

void RigConstraint::SetWeight(float weight)
{
    _weight = Mathf::Clamp01(weight);
}

float RigConstraint::EffectiveWeight() const
{
    const Rig* rig = _rig.Get();
    if (rig == nullptr)
        return _weight;
    // Weights 0.5 and 0.5 give 0.25. A disabled rig gives 0, whereas having no rig leaves the
    // constraint's own weight.
    return rig->IsActiveAndEnabled() ? _weight * rig->GetWeight() : 0.0f;
}

} // namespace Engine
