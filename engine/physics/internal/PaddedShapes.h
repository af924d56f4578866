#pragma once
// Bullet shapes for colliders: those that are a body's or link's compound child have bounds reaching past the
// shape by the contact breaking threshold, so the body keeps a contact for as long as its points live (see
// PaddedShapes.cpp). Built by the world's collider rebuild under its lock; read by Bullet in the step.

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

namespace Engine::Detail
{

std::unique_ptr<btCollisionShape> MakeBoxShape(const btVector3& halfExtents);
std::unique_ptr<btCollisionShape> MakeSphereShape(float radius);
// `axis` 0, 1 or 2: the capsule's long axis.
std::unique_ptr<btCollisionShape> MakeCapsuleShape(int axis, float radius, float segment);
std::unique_ptr<btCollisionShape> MakeScaledMeshShape(btBvhTriangleMeshShape* mesh, const btVector3& scale);

} // namespace Engine::Detail
