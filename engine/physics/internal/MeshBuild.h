#pragma once
// The Bullet side of a collision mesh: an index/vertex view of the immutable CollisionMesh and
// the triangle BVH built over it. Owned by its mesh collider; read by query threads.

#include "engine/physics/CollisionMesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>

namespace Engine::Detail
{

struct MeshBuild
{
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    // Null for a mesh without triangles.
    static std::unique_ptr<MeshBuild> Create(std::shared_ptr<const CollisionMesh> mesh)
    {
        if (!mesh || mesh->TriangleCount() == 0)
            return nullptr;
        auto build = std::make_unique<MeshBuild>();
        build->mesh = mesh;
        // Bullet only reads through these pointers; the mesh is immutable and kept alive here.
        auto* indices = const_cast<int*>(mesh->Indices().data());
        auto* vertices = const_cast<float*>(&mesh->Vertices().front().x);
        build->array = std::make_unique<btTriangleIndexVertexArray>(
            mesh->TriangleCount(), indices, static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh->Vertices().size()), vertices, static_cast<int>(sizeof(Vector3)));
        build->shape = std::make_unique<btBvhTriangleMeshShape>(build->array.get(), true, true);
        return build;
    }
};

} // namespace Engine::Detail
