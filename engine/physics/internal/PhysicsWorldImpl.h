#pragma once
// The private parts of a PhysicsWorld: its Bullet world, the query tree, what is registered and
// the contact pairs of the last step. Its methods are spread over the internal sources by concern:
// BulletCallbacks (Bullet's global hooks), Bodies (colliders, bodies and the transform sync),
// Joints, Contacts (filtering, collecting and delivering), Queries and Articulations. Owned by its
// PhysicsWorld; main thread, except the query-tree reads of query threads under the shared lock.

#include "engine/jobs/ReadMostlyMutex.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/PhysicsInternal.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <shared_mutex>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{

struct PhysicsWorld::Impl
{
    struct PairState
    {
        Ref<Collider> a; // the collider with the lower id
        Ref<Collider> b;
        bool trigger = false;
    };
    struct StepContact
    {
        bool trigger = false;
        Detail::ColliderState* a = nullptr;
        Detail::ColliderState* b = nullptr;
        Vector3 impulseOnA{0.0f};
        std::vector<ContactPoint> pointsForA;
    };
    // One touching point of a step, as CollectContacts finds it, before the points are grouped by pair.
    struct StepPoint
    {
        Detail::PairKey key;
        // Its place in the order found, which breaks ties between the points of one pair.
        size_t order = 0;
        bool trigger = false;
        Detail::ColliderState* a = nullptr; // the collider with the lower id
        Detail::ColliderState* b = nullptr;
        ContactPoint contact;
        Vector3 impulseOnA{0.0f};
    };
    enum class ContactPhase
    {
        Enter,
        Stay,
        Exit,
    };
    // One side's callback of a contact, gathered for every pair before any is delivered.
    struct SideEvent
    {
        ContactPhase phase = ContactPhase::Enter;
        bool trigger = false;
        Ref<Collider> receiver;
        Ref<Rigidbody> receiverBody;
        Ref<Collider> other;
        Ref<Rigidbody> otherBody;
        Ref<ArticulationBody> receiverLink;
        Ref<ArticulationBody> otherLink;
        Collision collision;
    };

    PhysicsWorld& self;
    PhysicsSystem& system;
    Scene* scene;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btMultiBodyConstraintSolver> solver;
    std::unique_ptr<btMultiBodyDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    // One leaf per registered collider, for queries. Leaves are inserted one by one as colliders register,
    // in scene order, which leaves a tree of overlapping boxes that a ray has to walk twice as far as a
    // top-down built one: the tree is rebuilt top-down once inserts and removals since the last build
    // reach a quarter of its leaves (so a scene load is followed by one rebuild, and churn costs a
    // logarithmic share per change), and each sync that moved leaves tidies a little of it.
    btDbvt queryTree;
    int queryTreeChanges = 0;
    bool queryTreeMoved = false;
    // Stepping, syncing and registration take it exclusively; queries share it.
    mutable ReadMostlyMutex mutex;

    std::vector<Detail::ColliderState*> colliders;
    std::unordered_map<int, Detail::ColliderState*> collidersById;
    std::vector<Detail::BodyState*> bodies;
    // Looked up for every pair each step, so a town's worth of ragdolls ignoring their own parts stays cheap.
    std::unordered_set<Detail::PairKey, Detail::PairKeyHash> ignoredPairs;
    std::vector<Joint*> joints;
    std::vector<ArticulationBody*> articulations;

    std::vector<std::unique_ptr<Detail::ArticulationState>> built;
    bool articulationsDirty = false;

    // What changed since the last sync (moved transforms, shapes, masses), in the order it
    // happened; the sync visits these, never every collider, so a query costs the same in a
    // large scene. Main thread only.
    std::vector<Detail::ColliderState*> changedColliders;
    std::vector<Detail::BodyState*> changedBodies;
    uint64_t nextOrder = 0;

    // The pairs touching after the last step, in key order.
    std::vector<std::pair<Detail::PairKey, PairState>> pairs;
    // Deliver's buffers, kept from step to step so that a steady scene allocates nothing for its
    // contacts; a delivery takes them while it runs, so a step run from a callback uses fresh ones.
    std::vector<SideEvent> sideEvents;
    std::vector<std::pair<Detail::PairKey, PairState>> nextPairs;
    std::vector<Ref<Behaviour>> deliveryBehaviours;
    // Step's contact buffers, kept the same way: the points found and the pairs they make, whose point
    // lists keep their capacity (only the first ones in use each step).
    std::vector<StepPoint> stepPoints;
    std::vector<StepContact> stepContacts;
    // SyncLocked's lists, kept from sync to sync the same way.
    struct SyncLists
    {
        std::vector<Detail::BodyState*> changedBodies;
        std::vector<Detail::ColliderState*> colliders;
        std::vector<Detail::BodyState*> moved;
        std::vector<Detail::BodyState*> reshaped;
        std::vector<Detail::BodyState*> masses;
    };
    SyncLists syncLists;
    // WriteBack's bodies that moved, by depth and then in the world's order; kept from step to step.
    struct WrittenBody
    {
        int depth;
        int index;
        Detail::BodyState* state;
    };
    std::vector<WrittenBody> writtenBodies;
    // Trigger colliders with a Bullet object of their own in the world: without any the trigger pass is skipped.
    int triggerObjects = 0;
    // The trigger pass's list of the manifolds of a pair that came apart, kept from step to step.
    btManifoldArray apartManifolds;
    bool stepping = false;
    // Set while Bullet runs its step: trigger pairs wait for the pass after it (UpdateTriggerOverlaps),
    // which looks at them where the step left everything.
    bool simulating = false;
    bool delivering = false;
    // The colliders' World::LayerChangeCount() when a sync last compared every collider's layer (none yet: all ones).
    uint64_t layersComparedAt = ~uint64_t(0);

    Impl(PhysicsWorld& world, PhysicsSystem& system, Scene* scene);
    ~Impl();

    // Contacts.cpp: which pairs may meet, and their cached contact data.
    bool PairAllowed(const Detail::ColliderState& a, const Detail::ColliderState& b) const;
    bool ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const;
    // Frees the cached contact data of every pair with this object, so filters and shapes are
    // looked at afresh in the next step.
    void ResetPairs(btCollisionObject* object);

    // Bodies.cpp: change tracking. Watch starts listening to the state's transform and gives it
    // its place in registration order; Unwatch stops and drops it from the changed list.
    void Watch(Detail::ColliderState& collider);
    void Watch(Detail::BodyState& body);
    void Unwatch(Detail::ColliderState& collider);
    void Unwatch(Detail::BodyState& body);

    // Bodies.cpp: registration pieces, under the exclusive lock.
    void Attach(Detail::ColliderState& collider);
    void Detach(Detail::ColliderState& collider);
    // Takes the colliders out of the world, runs `change` (when given), and puts them back in the
    // same order, so each finds its body or link afresh and rebuilds what changed.
    void Reattach(std::span<Detail::ColliderState* const> targets, const std::function<void()>& change = {});
    void Rebuild(Detail::ColliderState& collider);
    Detail::BodyState* FindBody(const Collider& collider) const;
    void UpdateMass(Detail::BodyState& body);
    void AddBodyToWorld(Detail::BodyState& body);
    void RemoveBodyFromWorld(Detail::BodyState& body);
    void UpdateColliderWorldShape(Detail::ColliderState& collider, const Vector3& objectPosition,
                                  const Quaternion& objectRotation, const Vector3& objectScale);
    void RefreshBodyColliders(Detail::BodyState& body);

    // Joints.cpp.
    void PrepareJoints(float dt);
    std::vector<std::pair<Ref<Joint>, float>> ReadJoints();
    void CaptureFrames(Detail::JointState& joint);
    void BuildConstraint(Detail::JointState& joint);
    // New frames on the constraint Bullet holds; false when only a new constraint can take them.
    bool MoveConstraintFrames(Detail::JointState& joint);
    void ApplyLimits(Detail::JointState& joint);
    void DestroyConstraint(Detail::JointState& joint);
    // The constraint comes down and the joint lets go of its bodies; it takes hold afresh in the
    // next step when both are still there.
    void ReleaseJoint(Detail::JointState& joint);
    // Constraints on a body are taken down (rebuilt later unless `forget`).
    void ReleaseJointsOf(const Detail::BodyState& body, bool forget);

    // Articulations.cpp.
    void TearDownArticulations();
    void RebuildArticulations();
    void SyncArticulations();
    void PrepareArticulations(float dt);
    void WriteBackArticulations(float dt);
    void WriteLinkPoses(Detail::ArticulationState& articulation, float dt);
    Detail::LinkState* FindLink(const Collider& collider) const;

    // Bodies.cpp: step pieces. SyncLocked applies what the queues say changed; with `everything`
    // (a step, SyncTransforms) it visits every collider and body, for the layers, which nothing
    // reports (the queries that sync without it read layers from the objects instead). NeedsSync
    // says whether that sync has anything to do; it looks at the layers only when some object's layer
    // changed since the last sync that did.
    void SyncLocked(bool everything);
    bool NeedsSync(bool everything) const;
    // Whether the query tree is due a rebuild; MaintainQueryTree does it (and the tidying), exclusively.
    bool QueryTreeWorn() const;
    void MaintainQueryTree();
    void Integrate(float dt);
    void WriteBack();

    // Contacts.cpp: solid contacts are the ones the solver worked on in the step (found before it
    // moved the bodies, so they carry the step's impulses); trigger overlaps are looked at again
    // where the step left everything, so an enter or exit arrives with the step that made it.
    // Both passes append to `points`; GroupContacts makes one contact a pair of them, in key order,
    // into the first entries of `contacts` and says how many.
    void CollectContacts(bool triggers, std::vector<StepPoint>& points);
    static size_t GroupContacts(std::vector<StepPoint>& points, std::vector<StepContact>& contacts);
    // Bounds afresh for what may have moved, and the broadphase's mark of current for the rest, as Bullet's
    // own pass (updateAabbs) would leave them. Before the step (Bullet's collision pass) that is every body and
    // link: a collider of its own is moved only where its bounds are computed with it. After the step (the
    // trigger pass) it is what the solver moved.
    void RefreshMovedBounds(bool afterStep);
    void UpdateTriggerOverlaps();
    void Deliver(std::span<const StepContact> contacts);
};

} // namespace Engine
