#pragma once
// Builds a camera-facing strip through a list of world points, with a width and colour per
// point: the geometry of line and trail renderers. Stateless; main thread (it fills a Mesh).

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <span>

namespace Engine
{

class Mesh;

class RibbonMesh
{
public:
    RibbonMesh() = delete;

    // False (mesh emptied) for fewer than two points. `loop` joins the last point to the first.
    static bool Build(Mesh& mesh, std::span<const Vector3> points, std::span<const float> widths,
                      std::span<const Color> colors, const Vector3& cameraPosition, bool loop = false);
};

} // namespace Engine
