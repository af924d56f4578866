// Bullet's inline box planes read a vector that GCC cannot see filled in once the box's vtable is built here;
// GCC places that warning in Bullet's header, so it is silenced before the headers come in (clang has no such
// warning and would reject the name).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/physics/internal/PaddedShapes.h"

#include "engine/physics/internal/PhysicsInternal.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace Engine::Detail
{

namespace
{

// Bullet drops a compound child's manifold, with the impulses it warm-starts from, as soon as the child's
// bounds stop overlapping the other shape's, though its points live on to the breaking threshold: a body
// lying flat and held a hair above the ground by its joints lost the ground for a step and was kicked off
// it. Bounds padded by that threshold keep the manifold as long as its points; bounds only cull, and the
// engine's queries use bounds of their own.
template <typename Shape> class PaddedShape final : public Shape
{
public:
    using Shape::Shape;

    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override
    {
        Shape::getAabb(transform, aabbMin, aabbMax);
        // Only a compound's child loses its manifold so; one side padded keeps the pair, and a collider with an
        // object of its own (a static collider or a trigger, whose overlap is what it reports) stays exact.
        const auto* state = static_cast<const ColliderState*>(this->getUserPointer());
        if (state == nullptr || state->object || state->trigger)
            return;
        const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        aabbMin -= pad;
        aabbMax += pad;
    }
};

} // namespace

std::unique_ptr<btCollisionShape> MakeBoxShape(const btVector3& halfExtents)
{
    return std::make_unique<PaddedShape<btBoxShape>>(halfExtents);
}

std::unique_ptr<btCollisionShape> MakeSphereShape(float radius)
{
    return std::make_unique<PaddedShape<btSphereShape>>(radius);
}

std::unique_ptr<btCollisionShape> MakeCapsuleShape(int axis, float radius, float segment)
{
    if (axis == 0)
        return std::make_unique<PaddedShape<btCapsuleShapeX>>(radius, segment);
    if (axis == 2)
        return std::make_unique<PaddedShape<btCapsuleShapeZ>>(radius, segment);
    return std::make_unique<PaddedShape<btCapsuleShape>>(radius, segment);
}

std::unique_ptr<btCollisionShape> MakeScaledMeshShape(btBvhTriangleMeshShape* mesh, const btVector3& scale)
{
    return std::make_unique<PaddedShape<btScaledBvhTriangleMeshShape>>(mesh, scale);
}

} // namespace Engine::Detail
