/*
 * Turns a list of points into a strip of quads facing the camera. Each point yields two vertices
 * pushed apart sideways to the view, and each point after the first adds two triangles back to the
 * previous pair. The mesh is filled only once all the arrays are complete.
 */
#include "engine/render/components/RibbonMesh.h"

#include "engine/render/assets/Mesh.h"

#include <vector>

namespace Engine
{

bool RibbonMesh::Build(Mesh& mesh, std::span<const Vector3> points, std::span<const float> widths,
                       std::span<const Color> colors, const Vector3& cameraPosition, bool loop)
{
    size_t n = points.size();
    if (n < 2)
    {
        mesh.Clear();
        return false;
    }
    // A loop repeats its first point as an extra pair, so u can reach 1 at the seam: 4 points give
    // 5 pairs with u 0, 0.25, 0.5, 0.75 and 1.
    size_t count = loop ? n + 1 : n;
    std::vector<Vector3> positions;
    std::vector<Color> vertexColors;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    positions.reserve(count * 2);
    for (size_t k = 0; k < count; ++k)
    {
        size_t i = k % n;
        size_t prev = k == 0 ? (loop ? n - 1 : 0) : (k - 1) % n;
        size_t next = k + 1 < count ? (k + 1) % n : (loop ? 1 % n : n - 1);
        Vector3 tangent = Normalize(points[next] - points[prev]);
        Vector3 toCamera = Normalize(cameraPosition - points[i]);
        Vector3 side = Normalize(Cross(tangent, toCamera));
        // A tangent pointing straight at the camera leaves no sideways direction, so world up
        // stands in.
        if (SqrMagnitude(side) == 0.0f)
            side = Normalize(Cross(tangent, Vectors::Up));
        float half = (i < widths.size() ? widths[i] : (widths.empty() ? 0.1f : widths.back())) * 0.5f;
        Color c = i < colors.size() ? colors[i] : (colors.empty() ? Color::White() : colors.back());
        positions.push_back(points[i] - side * half);
        positions.push_back(points[i] + side * half);
        float u = static_cast<float>(k) / static_cast<float>(count - 1);
        uvs.push_back({u, 0.0f});
        uvs.push_back({u, 1.0f});
        vertexColors.push_back(c);
        vertexColors.push_back(c);
        if (k > 0)
        {
            int a = static_cast<int>(2 * (k - 1));
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    mesh.SetVertices(std::move(positions));
    mesh.SetColors(std::move(vertexColors));
    mesh.SetUVs(0, uvs);
    mesh.SetTriangles(indices, 0, true);
    return true;
}

} // namespace Engine
