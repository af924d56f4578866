#pragma once
// Triangle geometry for mesh colliders: vertices in the object's local space, three indices per
// triangle (front faces wind clockwise seen from the front), and optional per-vertex texture
// coordinates for hit lookups. Immutable once made, so colliders and query threads share it.

#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class CollisionMesh
{
public:
    // Returns null (and sets `error`) when an index is out of range, the index count is not a
    // multiple of three, or the texture coordinates do not match the vertices.
    static std::shared_ptr<const CollisionMesh> Create(std::vector<Vector3> vertices, std::vector<int> indices,
                                                       std::vector<Vector2> uvs, std::string* error = nullptr);

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<Vector2>& Uvs() const { return _uvs; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    const Vector3& LocalMin() const { return _min; }
    const Vector3& LocalMax() const { return _max; }

    // Texture coordinate at barycentric weights `weights` of triangle `triangle`; zero without uvs.
    Vector2 InterpolateUv(int triangle, const Vector3& weights) const;

private:
    CollisionMesh() = default;
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    std::vector<Vector2> _uvs;
    Vector3 _min{0.0f};
    Vector3 _max{0.0f};
};

} // namespace Engine
