/*
 * Turns a line of points into a tube mesh in stages: a rotation per point, a ring of vertices and
 * normals around each point, then texture coordinates and triangles. Build runs every stage and
 * replaces the mesh. Redraw repeats only the first two and overwrites positions and normals, so it
 * relies on the layout an earlier Build left. Both take their rings from the same helper, which
 * keeps that layout: ring after ring, each with sides + 1 vertices. Nothing is kept between calls
 * except in the mesh passed in.
 */
#include "engine/render/components/TubeMesh.h"

#include "engine/math/Mathf.h"
#include "engine/render/assets/Mesh.h"

#include <cmath>

namespace Engine
{

namespace
{

// The direction of the curve at point i: across its two neighbours, one-sided at the ends.
Vector3 TubeTangent(std::span<const Vector3> points, size_t i)
{
    // At an end the missing neighbour becomes the point itself, so the difference spans one
    // segment. With 4 points, i = 0 uses points 0 and 1, and i = 3 uses points 2 and 3.
    size_t prev = i == 0 ? 0 : i - 1;
    size_t next = i + 1 < points.size() ? i + 1 : i;
    Vector3 t = Normalize(points[next] - points[prev]);
    // The two neighbours coincide where the curve doubles back (A, B, A). The segment ahead is
    // tried then, and after it the one behind; a result that is still zero is left for Frames to
    // handle.
    if (SqrMagnitude(t) == 0.0f && next != i)
        t = Normalize(points[next] - points[i]);
    if (SqrMagnitude(t) == 0.0f && prev != i)
        t = Normalize(points[i] - points[prev]);
    return t;
}

} // namespace

void TubeMesh::Frames(std::span<const Vector3> points, std::vector<Quaternion>& rotations)
{
    rotations.resize(points.size());
    Vector3 tangent = Vectors::Forward;
    // Seeded with the world's up (or right, for a vertical start), then carried along by the smallest
    // turn from each tangent to the next.
    Vector3 across = Vectors::Up;
    bool seeded = false;
    for (size_t i = 0; i < points.size(); ++i)
    {
        Vector3 t = TubeTangent(points, i);
        if (SqrMagnitude(t) == 0.0f)
            t = tangent;
        if (!seeded)
        {
            // Up cannot serve when the curve runs within about 8 degrees of it (cosine above
            // 0.99), as almost nothing would remain after the projection below.
            across = std::abs(Dot(t, Vectors::Up)) > 0.99f ? Vectors::Right : Vectors::Up;
            seeded = true;
        }
        else
            across = Rotate(FromToRotation(tangent, t), across);
        // Takes out the part along the tangent, so rounding does not build up from point to point
        // and the frame stays square.
        across = Normalize(across - t * Dot(across, t));
        if (SqrMagnitude(across) == 0.0f)
            across = std::abs(Dot(t, Vectors::Up)) > 0.99f ? Vectors::Right : Vectors::Up;
        tangent = t;
        rotations[i] = LookRotation(t, across);
    }
}

void TubeMesh::Rings(std::span<const Vector3> points, float radius, int sides, std::vector<Vector3>& positions,
                     std::vector<Vector3>& normals)
{
    std::vector<Quaternion> rotations;
    Frames(points, rotations);
    positions.clear();
    normals.clear();
    positions.reserve(points.size() * static_cast<size_t>(sides + 1));
    normals.reserve(positions.capacity());
    for (size_t i = 0; i < points.size(); ++i)
        for (int j = 0; j <= sides; ++j)
        {
            // The modulo gives the last vertex angle 0 again, so both seam vertices match exactly.
            // With 8 sides, j = 8 yields 0 and not a rounded full turn.
            float angle = 2.0f * Mathf::Pi * static_cast<float>(j % sides) / static_cast<float>(sides);
            Vector3 n = Rotate(rotations[i], Vector3(std::cos(angle), std::sin(angle), 0.0f));
            normals.push_back(n);
            positions.push_back(points[i] + n * radius);
        }
}

bool TubeMesh::Build(Mesh& mesh, std::span<const Vector3> points, float radius, int sides)
{
    // Written as a negated comparison so that a NaN radius is refused too.
    if (VertexCount(static_cast<int>(points.size()), sides) == 0 || !(radius > 0.0f))
    {
        mesh.Clear();
        return false;
    }
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    Rings(points, radius, sides, positions, normals);
    std::vector<Vector2> uvs;
    uvs.reserve(positions.size());
    float along = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (i > 0)
            along += Distance(points[i - 1], points[i]);
        for (int j = 0; j <= sides; ++j)
            uvs.push_back({static_cast<float>(j) / static_cast<float>(sides), along});
    }
    const int ring = sides + 1;
    std::vector<int> indices;
    indices.reserve((points.size() - 1) * static_cast<size_t>(sides) * 6);
    // Around the ring the angle grows from +X towards +Y, and rings follow the curve along +Z of their
    // frame: (a, next side, next ring) faces outward in the engine's winding.
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i)
        for (int j = 0; j < sides; ++j)
        {
            // With 8 sides a ring has 9 vertices, so i = 1, j = 2 gives a = 11, b = 12, c = 20, d
            // = 21.
            int a = i * ring + j;
            int b = a + 1;
            int c = a + ring;
            int d = c + 1;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    mesh.Clear();
    if (positions.size() > 65535)
        mesh.SetIndexFormat(IndexFormat::UInt32);
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, uvs);
    mesh.SetColors(std::vector<Color>(static_cast<size_t>(mesh.VertexCount()), Color::White()));
    mesh.SetTriangles(indices, 0, true);
    return true;
}

bool TubeMesh::Redraw(Mesh& mesh, std::span<const Vector3> points, float radius, int sides)
{
    // An empty mesh has no triangles to keep, and a radius that is not positive goes to Build so
    // that the mesh is emptied.
    if (mesh.VertexCount() == 0 || mesh.VertexCount() != VertexCount(static_cast<int>(points.size()), sides) ||
        !(radius > 0.0f))
        return Build(mesh, points, radius, sides);
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    Rings(points, radius, sides, positions, normals);
    mesh.SetVertices(std::span<const Vector3>(positions));
    mesh.SetNormals(std::span<const Vector3>(normals));
    mesh.RecalculateBounds();
    return true;
}

} // namespace Engine
