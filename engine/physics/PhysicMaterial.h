#pragma once
// Surface properties of colliders: friction and bounciness and how two colliders combine them.
// Colliders share a material through a shared pointer; Collider::GetMaterial() gives a
// collider its own copy before the first change. Main thread only; the simulation reads the
// values when contacts are made.

#include "engine/physics/PhysicsTypes.h"

#include <string>

namespace Engine
{

class Archive;

struct PhysicMaterial
{
    std::string name;
    // Friction while sliding, 0..1 and above; the simulation has one coefficient and uses this one.
    float dynamicFriction = 0.6f;
    // Friction at rest; kept for data and callers, the simulation does not tell the two apart.
    float staticFriction = 0.6f;
    // 0: no bounce, 1: no energy lost.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    void Serialize(Archive& archive);

    // The combination of two values under the higher of two modes.
    static float Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB);
};

} // namespace Engine
