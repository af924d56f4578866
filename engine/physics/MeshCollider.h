#pragma once
// A collider made of triangles, for static and kinematic level geometry. Rays hit the front
// faces only unless back faces are asked for; hits report the triangle and its texture
// coordinate. Against other colliders a mesh collides by its surface (a mesh never collides
// with another mesh). The data fields "vertices", "triangles" and "uv" hold the geometry in
// scene files. Main thread only.

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace Engine
{

class MeshCollider : public Collider
{
public:
    const std::shared_ptr<const CollisionMesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    // Builds the mesh from arrays; logs and keeps the old mesh when they are malformed.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices, std::vector<Vector2> uvs = {});

    ColliderShape DescribeShape() const override;
    void Serialize(Archive& archive) override;

private:
    std::shared_ptr<const CollisionMesh> _mesh;
};

} // namespace Engine
