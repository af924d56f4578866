#pragma once
// What the outline pass's draws are seen through: the planes of the view the context draws with and
// the eye, so a part that lies wholly outside it, its band included, is left out as the camera's own
// culling leaves out the part itself. Plain values, made by OutlineRenderingPass for each camera.

#include "engine/math/Bounds.h"
#include "engine/math/GeometryUtility.h"
#include "engine/math/Plane.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Velmora::Rimtrace
{

struct OutlineView
{
    std::array<Engine::Plane, 6> Planes{};
    Engine::Vector3 Eye{0.0f};

    // `bounds` (world) grown by the widest band an outline of `outlineWidth` gives it (the fill shader's
    // 0.03 m a unit, widened with distance past 10 m), so leaving it out never changes a pixel.
    bool Sees(Engine::Bounds bounds, float outlineWidth) const
    {
        const float farthest = Engine::Distance(Eye, bounds.center) + Engine::Magnitude(bounds.extents);
        const float band = std::abs(outlineWidth) * 0.03f * std::max(1.0f, farthest * 0.1f);
        // A little more, so that rounding never drops a box that touches the view's edge.
        bounds.extents += Engine::Vector3(band + 1e-3f * (1.0f + Engine::Magnitude(bounds.extents)));
        return Engine::GeometryUtility::TestPlanesAABB(Planes, bounds);
    }
};

} // namespace Velmora::Rimtrace
