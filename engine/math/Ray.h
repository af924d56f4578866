#pragma once
// Half-line from an origin along a unit direction, in world space unless its owner says otherwise.
// A plain value, any thread.

#include "engine/math/Vector.h"

namespace Engine
{

struct Ray
{
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f}; // unit length when built through the constructor

    Ray() = default;
    // `direction` is normalised (the zero vector stays zero).
    Ray(const Vector3& rayOrigin, const Vector3& rayDirection) : origin(rayOrigin), direction(Normalize(rayDirection))
    {
    }

    // The point `distance` metres along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
