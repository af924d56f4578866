/*
 * Holds one weight, clamped to 0..1 both when set and when read, which RigConstraint multiplies
 * into its own.
 */
#include "engine/animation/Rig.h"

#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Rig)

void Rig::Serialize(Archive& archive)
{
    Behaviour::Serialize(archive);
    archive.Field("weight", _weight);
    if (archive.IsReading())
        _weight = Mathf::Clamp01(_weight);
}

void Rig::SetWeight(float weight)
{
    _weight = Mathf::Clamp01(weight);
}

} // namespace Engine
