#pragma once
// The physics world of one scene: its bodies, colliders, joints and articulations, stepped by
// the PhysicsSystem. A step syncs moved transforms in, integrates forces, gravity and drag,
// simulates, writes dynamic bodies' poses back to their transforms, and then delivers the
// contacts the step resolved (with its impulses) and the trigger overlaps where the step left the
// colliders, each pair once, to the behaviours on both objects (disabled behaviours included).
// Components register themselves; nothing else calls the registration members.
//
// Threads: stepping, syncing and registration are main-thread calls. The query members are
// const and may run on any thread, concurrently with each other, between steps: they take a
// shared lock that stepping and changes take exclusively. Main-thread queries first pick up
// moved transforms and changed shapes (their transforms report them, so this costs what changed,
// not the size of the scene) and read layers from the objects, when the system's auto-sync is
// on; queries from jobs see the world as the main thread last synced it (a step or
// SyncTransforms, which also takes up changed layers).

#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class PhysicsSystem;
class Scene;
class Collider;
class Rigidbody;
class Joint;
class ArticulationBody;
namespace Detail
{
struct PhysicsAccess;
} // namespace Detail

class PhysicsWorld
{
public:
    PhysicsWorld(PhysicsSystem& system, Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsSystem& System() const;
    Scene* GetScene() const;

    // Advances this world by `dt` seconds and delivers its contacts.
    void Step(float dt);
    // Applies moved transforms, changed shapes and layers now.
    void SyncTransforms();

    // Queries. `direction` need not be unit; a zero direction hits nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryParameters& parameters,
                 RaycastHit* hit) const;
    // The rays of a batch, with the sync and the shared lock taken once for all of them: for each
    // ray whose hit here is nearer than what hits[i] holds (or hits[i] holds none), hits[i]
    // becomes that hit. `hits` is as long as `rays`.
    void RaycastBatch(std::span<const RaycastRequest> rays, std::span<RaycastHit> hits) const;
    // Every collider the ray hits (one hit each), nearest first, appended to `hits`.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                    const QueryParameters& parameters, std::vector<RaycastHit>& hits) const;
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    const QueryParameters& parameters, RaycastHit* hit) const;
    void SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                       const QueryParameters& parameters, std::vector<RaycastHit>& hits) const;
    // A capsule around the segment point0-point1 moved along `direction`; the start rule of
    // SphereCast holds (a zero direction or length lists what overlaps the capsule).
    void CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                        float maxDistance, const QueryParameters& parameters, std::vector<RaycastHit>& hits) const;
    // Colliders touching the sphere, box or capsule, in registration order, appended to `found`.
    void OverlapSphere(const Vector3& center, float radius, const QueryParameters& parameters,
                       std::vector<Collider*>& found) const;
    void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                    const QueryParameters& parameters, std::vector<Collider*>& found) const;
    void OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, const QueryParameters& parameters,
                        std::vector<Collider*>& found) const;

    // The registered collider with this instance id, or null (never registered, removed on
    // disable or destroy). Main thread.
    Collider* FindCollider(int instanceId) const;

    // Collisions between two colliders of this world switched off (or on again).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // Contact data of pairs cached by the simulation is dropped (layer matrix changes).
    void ResetAllPairs();

    // Walks the Bullet world against the registered colliders, bodies, joints and articulation links:
    // each Bullet object maps back to a live component registered here and each registered one to its
    // Bullet object. Returns each broken invariant, one line apiece (none when all hold). Main thread,
    // between steps; the physics system runs it at the end of each frame when validation is on.
    std::vector<std::string> Validate() const;

    // Registration, called by the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // `rebuild`: kinematic or mass changes that need the body taken out and put back.
    void BodyChanged(Rigidbody& body, bool rebuild);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void AddArticulation(ArticulationBody& body);
    void RemoveArticulation(ArticulationBody& body);

    // Defined in internal/PhysicsWorldImpl.h; reachable only through Detail::PhysicsAccess.
    struct Impl;

private:
    friend struct Detail::PhysicsAccess;
    // Main-thread queries pick up moved transforms first while the system's auto-sync is on.
    void SyncBeforeQuery() const;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
