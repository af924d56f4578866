/*
 * Serializes surface materials and blends one property of two touching colliders into a single
 * value.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Engine
{

void PhysicMaterial::Serialize(Archive& archive)
{
    archive.Field("name", name);
    archive.Field("dynamicFriction", dynamicFriction);
    archive.Field("staticFriction", staticFriction);
    archive.Field("bounciness", bounciness);
    archive.Field("frictionCombine", frictionCombine);
    archive.Field("bounceCombine", bounceCombine);
}

float PhysicMaterial::Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB)
{
    // Comparing the modes uses the enum's numeric order, so reordering its values changes which
    // mode wins. With 0.2 and 0.6, Multiply gives 0.12 and Average 0.4.
    switch (std::max(modeA, modeB))
    {
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    case PhysicMaterialCombine::Average:
        break;
    }
    return (a + b) * 0.5f;
}

} // namespace Engine
