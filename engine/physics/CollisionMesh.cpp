/*
 * Builds checked triangle data that is handed out as const. Create does all validation up front,
 * so InterpolateUv can index vertices and coordinates without testing each index again.
 */
#include "engine/physics/CollisionMesh.h"

namespace Engine
{

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<Vector3> vertices, std::vector<int> indices,
                                                           std::vector<Vector2> uvs, std::string* error)
{
    // Each failure goes through here, and a caller that passes no error string just gets null.
    auto fail = [&](std::string message) -> std::shared_ptr<const CollisionMesh>
    {
        if (error != nullptr)
            *error = std::move(message);
        return nullptr;
    };
    if (indices.size() % 3 != 0)
        return fail("the index count " + std::to_string(indices.size()) + " is not a multiple of three");
    // With 4 vertices the valid indices are 0 to 3. The sign is tested first because a negative
    // int cast to size_t becomes huge.
    for (int index : indices)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            return fail("index " + std::to_string(index) + " is outside the " + std::to_string(vertices.size()) +
                        " vertices");
    if (!uvs.empty() && uvs.size() != vertices.size())
        return fail("there are " + std::to_string(uvs.size()) + " texture coordinates for " +
                    std::to_string(vertices.size()) + " vertices");
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("a vertex is not a finite number");

    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<CollisionMesh> mesh(new CollisionMesh());
    if (!vertices.empty())
    {
        // Starting from the first vertex keeps the origin out of the box; an empty mesh keeps zero
        // bounds. This must happen before the vertices are moved away below.
        mesh->_min = vertices.front();
        mesh->_max = vertices.front();
        for (const Vector3& v : vertices)
        {
            mesh->_min = Min(mesh->_min, v);
            mesh->_max = Max(mesh->_max, v);
        }
    }
    mesh->_vertices = std::move(vertices);
    mesh->_indices = std::move(indices);
    mesh->_uvs = std::move(uvs);
    return mesh;
}

Vector2 CollisionMesh::InterpolateUv(int triangle, const Vector3& weights) const
{
    if (_uvs.empty() || triangle < 0 || triangle >= TriangleCount())
        return Vector2(0.0f);
    // Triangle 2 starts at index 6 and uses entries 6, 7 and 8. Weights (1, 0, 0) give exactly the
    // first corner's coordinate.
    size_t base = static_cast<size_t>(triangle) * 3;
    return _uvs[static_cast<size_t>(_indices[base])] * weights.x +
           _uvs[static_cast<size_t>(_indices[base + 1])] * weights.y +
           _uvs[static_cast<size_t>(_indices[base + 2])] * weights.z;
}

} // namespace Engine
