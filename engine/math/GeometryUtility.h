#pragma once
// Frustum planes from a view-projection matrix and the planes-versus-box test used for visibility.
// Stateless; any thread.

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <span>

namespace Engine
{

class GeometryUtility
{
public:
    GeometryUtility() = delete;

    // Planes in the order left, right, bottom, top, near, far, normals pointing into the frustum.
    // `viewProjection` maps world space to the engine's clip space (depth 0..w, see Matrix.h).
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& viewProjection);
    // False only when the box lies wholly on the negative side of some plane; a box that straddles
    // planes near a frustum corner may pass although it is outside (a conservative test).
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
};

} // namespace Engine
