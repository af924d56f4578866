/*
 * Holds a shared, read-only collision mesh and hands it to the physics code as a shape
 * description. Arrays from game code or from an archive go through CollisionMesh::Create, and the
 * result reaches the member through the one-argument SetMesh, which also announces the change.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh)
{
    // Stored before ShapeChanged, so a DescribeShape call made from there already sees the new
    // mesh.
    _mesh = std::move(mesh);
    ShapeChanged();
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices, std::vector<Vector2> uvs)
{
    std::string error;
    auto mesh = CollisionMesh::Create(std::move(vertices), std::move(indices), std::move(uvs), &error);
    if (!mesh)
    {
        Log::Error("[MeshCollider] mesh refused: {}", error);
        return false;
    }
    SetMesh(std::move(mesh));
    return true;
}

ColliderShape MeshCollider::DescribeShape() const
{
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    shape.mesh = _mesh;
    return shape;
}

void MeshCollider::Serialize(Archive& archive)
{
    Collider::Serialize(archive);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    if (archive.IsWriting() && _mesh)
    {
        vertices = _mesh->Vertices();
        triangles = _mesh->Indices();
        uv = _mesh->Uvs();
    }
    archive.Field("vertices", vertices);
    archive.Field("triangles", triangles);
    archive.Field("uv", uv);
    // When reading, the arrays start empty. If vertices and triangles both stay empty, the current
    // mesh is kept, not cleared.
    if (archive.IsReading() && (!vertices.empty() || !triangles.empty()))
    {
        std::string error;
        auto mesh = CollisionMesh::Create(std::move(vertices), std::move(triangles), std::move(uv), &error);
        if (!mesh)
            archive.Fail("triangles", error);
        SetMesh(std::move(mesh));
    }
}

} // namespace Engine
