#pragma once
// Per-component physics state: the Bullet objects behind colliders, bodies and articulation
// links. Only engine/physics sources include this; every other header keeps Bullet out. Main
// thread, except the fields marked as read by query threads (which read them under the world's
// shared lock).

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/MeshBuild.h"
#include "engine/physics/internal/PhysicsAccess.h"
#include "engine/physics/internal/QueryGeometry.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletDynamics/Featherstone/btMultiBody.h>
#include <BulletDynamics/Featherstone/btMultiBodyConstraintSolver.h>
#include <BulletDynamics/Featherstone/btMultiBodyDynamicsWorld.h>
#include <BulletDynamics/Featherstone/btMultiBodyJointLimitConstraint.h>
#include <BulletDynamics/Featherstone/btMultiBodyLinkCollider.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{
class PhysicsSystem;
class Joint;
class ArticulationBody;
} // namespace Engine

namespace Engine::Detail
{

struct BodyState;
struct LinkState;
struct JointState;

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int
{
    ObjectNone = 0,
    ObjectBody = 1,     // user pointer: BodyState
    ObjectCollider = 2, // user pointer: ColliderState (a static collider or a trigger)
    ObjectLink = 3,     // user pointer: LinkState (an articulation link)
};

// Listens to its object's transform while registered, so the world syncs only what changed.
struct ColliderState final : Transform::ChangeListener
{
    Collider* owner = nullptr;
    std::weak_ptr<void> life;
    int id = 0;
    PhysicsWorld* world = nullptr; // set while registered

    // Built geometry.
    ColliderShape shape;
    Vector3 scale{1.0f};
    std::unique_ptr<MeshBuild> mesh;
    std::unique_ptr<btCollisionShape> btShape; // user pointer: this state
    bool needsRebuild = true;

    // Attachment: a body's compound child, an articulation link's shape, or an object of its own.
    BodyState* body = nullptr;
    LinkState* link = nullptr;
    int childIndex = -1;
    std::unique_ptr<btCollisionObject> object;
    // The object's bounds are still those it was added with, which lack the contact margin that Bullet's
    // bounds pass gives them.
    bool boundsAsAdded = false;
    // Shape frame relative to the owning body's object (position, rotation, scale baked in).
    Vector3 relativePosition{0.0f};
    Quaternion relativeRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Read by query threads.
    WorldShape worldShape;
    btDbvtNode* leaf = nullptr;
    int layer = 0;
    bool trigger = false;
    // How many ignored pairs name this collider: a pair with a side that has none needs no lookup.
    int ignoredPairs = 0;

    // Change detection.
    uint64_t syncedVersion = ~uint64_t(0);
    Vector3 syncedPosition{0.0f};
    Quaternion syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Change tracking: the transform listened to while registered, this state's index in the
    // world's list of changed colliders (-1 while it waits in none), and its place in
    // registration order (the sync keeps that order).
    Transform* watched = nullptr;
    int changedSlot = -1;
    uint64_t order = 0;

    // Queues this collider for the next sync of its world (a moved transform or a changed shape).
    void MarkChanged();
    void TransformChanged(Transform&) override { MarkChanged(); }
    void TransformDestroyed(Transform&) override { watched = nullptr; }
};

// Listens to its object's transform while registered, like ColliderState.
struct BodyState final : Transform::ChangeListener
{
    Rigidbody* owner = nullptr;
    std::weak_ptr<void> life;
    PhysicsWorld* world = nullptr;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> colliders;
    bool massDirty = true;
    bool inWorld = false;

    // Mass frame in the object's local space: centre of mass and principal axes.
    Vector3 centerOfMass{0.0f};
    Quaternion inertiaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 inertia{1.0f};

    // Gathered between steps, applied at the start of the next.
    Vector3 force{0.0f};
    Vector3 acceleration{0.0f};
    Vector3 velocityChange{0.0f};
    Vector3 torque{0.0f};
    Vector3 angularAcceleration{0.0f};
    Vector3 angularVelocityChange{0.0f};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A kinematic body moved by the step: only such a one has a pose of its own to write back.
    bool kinematicMoved = false;
    // Already on the running sync's list of moved bodies.
    bool syncMoved = false;

    // Velocity at the start of the last step, before contacts were solved.
    Vector3 stepVelocity{0.0f};

    // Pose last written to or read from the transform.
    uint64_t syncedVersion = ~uint64_t(0);
    Vector3 syncedPosition{0.0f};
    Quaternion syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Change tracking, as ColliderState's.
    Transform* watched = nullptr;
    int changedSlot = -1;
    uint64_t order = 0;

    // Queues this body for the next sync of its world (a moved transform or changed mass).
    void MarkChanged();
    void TransformChanged(Transform&) override { MarkChanged(); }
    void TransformDestroyed(Transform&) override { watched = nullptr; }
};

struct ArticulationState;

// One ArticulationBody's share of its built articulation.
struct LinkState
{
    ArticulationBody* owner = nullptr;
    PhysicsWorld* world = nullptr;
    std::vector<ColliderState*> colliders;

    // Set while built.
    ArticulationState* articulation = nullptr;
    int index = -1;      // 0 root, then hierarchy order
    int bulletLink = -2; // -1 for the base
    // The link this one was joined to when built (null for the root): a changed hierarchy rebuilds.
    ArticulationBody* builtParent = nullptr;
    int dofStart = 0;
    int dofCount = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btMultiBodyLinkCollider> collider;
    std::unique_ptr<btMultiBodyJointLimitConstraint> limit;
    Vector3 centerOfMass{0.0f}; // object local frame, metres
    Vector3 inertia{1.0f};
    float effectiveInertia = 1.0f; // about (or along) the joint axis, for drive stability

    // Gathered between steps.
    Vector3 force{0.0f};
    Vector3 torque{0.0f};

    Vector3 syncedPosition{0.0f};
    Quaternion syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t syncedVersion = ~uint64_t(0);
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};

    // The joint frame, kept across rebuilds so that joint positions, drive targets and limits keep
    // their meaning: the link's pose at joint position zero, and its pose and joint values when last
    // torn down, both in the parent link's frame. Forgotten when the joint or its anchor changes, and
    // when the link is enabled with anchor matching on.
    Ref<ArticulationBody> frameParent;
    Vector3 zeroPosition{0.0f};
    Quaternion zeroRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool tornDown = false;
    Vector3 tornPosition{0.0f};
    Quaternion tornRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float tornJoint[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // Bullet's joint position variables
};

struct ArticulationState
{
    std::unique_ptr<btMultiBody> body;
    std::vector<LinkState*> links;
    int dofCount = 0;
};

// The body pose (object origin) to Bullet's centre-of-mass frame and back.
btTransform MassFrame(const BodyState& body, const Vector3& position, const Quaternion& rotation);
void PoseFromMassFrame(const BodyState& body, const btTransform& frame, Vector3& position, Quaternion& rotation);

// Unordered pair of collider ids, low first.
struct PairKey
{
    int a = 0;
    int b = 0;
    static PairKey Of(int x, int y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
    friend bool operator<(const PairKey& l, const PairKey& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; }
    friend bool operator==(const PairKey&, const PairKey&) = default;
};

struct PairKeyHash
{
    size_t operator()(const PairKey& key) const
    {
        return std::hash<uint64_t>{}((uint64_t(uint32_t(key.a)) << 32) | uint32_t(key.b));
    }
};

} // namespace Engine::Detail
