#pragma once
// Exact ray, sweep, overlap and closest-point tests against one collider's world-space shape.
// The world runs its queries on these rather than on Bullet's query paths, which share
// scratch memory and so cannot run on several threads at once. Every function here reads only
// its arguments: any thread.

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"

namespace Engine::Detail
{

struct MeshBuild;

// A collider's shape placed in the world, scale applied.
struct WorldShape
{
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 halfExtents{0.5f}; // box
    float radius = 0.5f;       // sphere, capsule
    Vector3 a{0.0f};           // capsule segment ends
    Vector3 b{0.0f};
    Vector3 scale{1.0f};             // mesh: the object's scale (vertices are local)
    const MeshBuild* mesh = nullptr; // null for colliders outside a world: no mesh tests then
    const CollisionMesh* meshData = nullptr;
    Bounds bounds;
};

struct ShapeHit
{
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    int triangle = -1;
    Vector3 barycentric{0.0f};
};

// Places `shape` (object local) with an object pose and scale.
WorldShape MakeWorldShape(const ColliderShape& shape, const MeshBuild* mesh, const Vector3& objectPosition,
                          const Quaternion& objectRotation, const Vector3& objectScale);
Bounds ComputeBounds(const WorldShape& shape);

// `direction` is unit. Rays starting inside a box, sphere or capsule do not hit it.
bool RayShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              bool hitBackfaces, ShapeHit& hit);
// A sphere moved along unit `direction`. A sphere overlapping the shape at the start hits at
// distance 0 with the normal against the direction.
bool SphereSweepShape(const WorldShape& shape, const Vector3& origin, float radius, const Vector3& direction,
                      float maxDistance, ShapeHit& hit);
bool SphereOverlapsShape(const WorldShape& shape, const Vector3& center, float radius);
// A capsule (segment point0-point1 grown by `radius`) moved along unit `direction`, with the same
// start rule as the sphere sweep; the capsule overlap test.
bool CapsuleSweepShape(const WorldShape& shape, const Vector3& point0, const Vector3& point1, float radius,
                       const Vector3& direction, float maxDistance, ShapeHit& hit);
bool CapsuleOverlapsShape(const WorldShape& shape, const Vector3& point0, const Vector3& point1, float radius);
bool BoxOverlapsShape(const WorldShape& shape, const Vector3& center, const Vector3& halfExtents,
                      const Quaternion& rotation);
// Nearest point of the shape to `point`: `point` itself inside boxes, spheres and capsules;
// the nearest surface point for meshes.
Vector3 ClosestPointOnShape(const WorldShape& shape, const Vector3& point);

// Plain geometry, exposed for the contact code and tests.
Vector3 ClosestPointOnSegment(const Vector3& point, const Vector3& a, const Vector3& b);
Vector3 ClosestPointOnTriangle(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c);
// Smallest t in [0, maxT] where origin + t*direction touches the capsule surface, for origins
// outside it; false when it never does.
bool RayCapsule(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b, float radius,
                float maxT, float& t);

} // namespace Engine::Detail
