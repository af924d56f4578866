#pragma once
// Base of the collider components: a shape on a game object that takes part in the physics
// world of its scene while it is enabled and its object active. A collider belongs to the
// nearest enabled Rigidbody (or ArticulationBody) on its object or a parent; without one it is
// static. Triggers report overlaps instead of colliding. Shape changes (size, centre, radius,
// object scale) and transform moves are picked up before the next step and the next
// main-thread query. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicMaterial.h"

#include <memory>
#include <vector>

namespace Engine
{

class Rigidbody;
class ArticulationBody;
class PhysicsWorld;
class CollisionMesh;
namespace Detail
{
struct ColliderState;
struct PhysicsAccess;
} // namespace Detail

// The geometry a collider describes, in its object's local space (before the object's scale).
struct ColliderShape
{
    enum class Kind
    {
        Box,
        Sphere,
        Capsule,
        Mesh,
    };
    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};  // box edges
    float radius = 0.5f; // sphere, capsule
    float height = 2.0f; // capsule, end to end, caps included
    int direction = 1;   // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const CollisionMesh> mesh;
};

class Collider : public Behaviour
{
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // The body this collider is part of while registered; null when static or not in a world.
    Rigidbody* GetAttachedRigidbody() const;
    ArticulationBody* GetAttachedArticulationBody() const;

    // The shared material (null means the world's default). SetSharedMaterial replaces it;
    // GetMaterial gives this collider its own copy first, so edits stay on this collider.
    const std::shared_ptr<PhysicMaterial>& GetSharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    PhysicMaterial& GetMaterial();

    // World-space bounding box of the shape, at the pose the physics world last saw.
    Bounds GetBounds() const;
    // The point of the shape nearest to `position` (world space); `position` itself when inside.
    // Mesh colliders give the nearest point of their surface.
    Vector3 ClosestPoint(const Vector3& position) const;
    // A ray against this collider only; ignores layers and the trigger flag.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const;

    // The shape as this collider describes it now.
    virtual ColliderShape DescribeShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Archive& archive) override;

protected:
    Collider();
    // Subclasses call this when their geometry changed.
    void ShapeChanged();

private:
    // The physics sources reach the state through Detail::PhysicsAccess; game code never does.
    friend struct Detail::PhysicsAccess;
    std::unique_ptr<Detail::ColliderState> _state;
    bool _isTrigger = false;
    std::shared_ptr<PhysicMaterial> _material;
};

} // namespace Engine
