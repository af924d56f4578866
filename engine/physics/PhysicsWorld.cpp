/*
 * Builds one scene's Bullet world, advances it and keeps the register of its colliders, bodies,
 * joints and articulation links. Registration points a component's state at this world and removal
 * clears that pointer, so a repeated call returns early. These calls take the world's mutex
 * exclusively, then have Impl attach, rebuild or release the Bullet objects. Step holds the same
 * lock while it syncs, integrates, simulates and writes back, and drops it before contacts and
 * broken joints reach user code. Colliders change owner through Reattach, which is how adding or
 * removing a body or link moves the colliders it carries.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/BulletCallbacks.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <mutex>

namespace Engine
{

using namespace Detail;

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, PhysicsSystem& physics, Scene* ownerScene)
    : self(owner), system(physics), scene(ownerScene)
{
    InstallGlobalCallbacks();
    // Bullet keeps plain pointers to these parts and never frees them, so Impl owns them and they
    // have to outlive the world built on them below.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    dispatcher->setNearCallback(&NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btMultiBodyConstraintSolver>();
    // Bullet's world with its bounds pass taken over (see RefreshMovedBounds) and its islands made
    // only of pairs that can touch (see MakeIslandManager).
    class BulletWorld final : public btMultiBodyDynamicsWorld
    {
    public:
        BulletWorld(Impl& impl, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                    btMultiBodyConstraintSolver* solver, btCollisionConfiguration* configuration)
            : btMultiBodyDynamicsWorld(dispatcher, broadphase, solver, configuration), _impl(impl)
        {
            // The world owns its manager and frees it as it was made.
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
            // Bullet's base destructor will run the destructor and btAlignedFree on this one too,
            // so MakeIslandManager must return memory from Bullet's aligned allocator, not from
            // plain new.
            m_islandManager = MakeIslandManager();
        }
        // Bullet calls this virtual from its own collision detection, so it also runs inside
        // stepSimulation, while Step already holds the mutex; taking the lock again on this path
        // would deadlock.
        void updateAabbs() override { _impl.RefreshMovedBounds(false); }

    private:
        Impl& _impl;
    };
    world = std::make_unique<BulletWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    filter = MakeOverlapFilter();
    // The pair cache stores only the pointer; `filter` stays the owner.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    // Gravity, drag and forces are integrated by the world itself (see Integrate).
    world->setGravity(btVector3(0, 0, 0));
    btContactSolverInfo& info = world->getSolverInfo();
    // With split impulses Bullet splits a contact off when its penetration is not above the
    // threshold. Penetration is negative in an overlap, so -0.01 is compared with 1e30 and takes
    // the position path, as any real depth does.
    info.m_splitImpulse = 1;
    // Every overlap is resolved by position correction, never by adding velocity.
    info.m_splitImpulsePenetrationThreshold = 1e30f;
    info.m_numIterations = 10;
}

// Takes things down from dependents to what they depend on: articulations and joints first, since
// Bullet constraints refer to bodies, then colliders, then the bodies. Components may outlive the
// world, so each state's world pointer is cleared; a later component destructor then sees null and
// does not call back into a dead world.
PhysicsWorld::Impl::~Impl()
{
    // Nothing is synced any more: let go of the queues at once rather than one state at a time.
    for (ColliderState* collider : changedColliders)
        collider->changedSlot = -1;
    for (BodyState* body : changedBodies)
        body->changedSlot = -1;
    changedColliders.clear();
    changedBodies.clear();
    TearDownArticulations();
    for (ArticulationBody* link : articulations)
        StateOf(*link).world = nullptr;
    for (Joint* joint : joints)
    {
        ReleaseJoint(StateOf(*joint));
        StateOf(*joint).world = nullptr;
    }
    // Walks a copy, so the loop does not depend on what Detach does to the registered list.
    for (ColliderState* collider : std::vector<ColliderState*>(colliders))
    {
        Unwatch(*collider);
        Detach(*collider);
        collider->world = nullptr;
    }
    for (BodyState* body : bodies)
    {
        Unwatch(*body);
        RemoveBodyFromWorld(*body);
        body->world = nullptr;
        // The body points at its compound shape without owning it, so the body goes first.
        body->body.reset();
        body->compound.reset();
    }
}

PhysicsWorld::PhysicsWorld(PhysicsSystem& system, Scene* scene) : _impl(std::make_unique<Impl>(*this, system, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsSystem& PhysicsWorld::System() const
{
    return _impl->system;
}

Scene* PhysicsWorld::GetScene() const
{
    return _impl->scene;
}

void PhysicsWorld::Step(float dt)
{
    Impl& impl = *_impl;
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    // The second test refuses a step started while the locked part of another is running.
    if (!(dt > 0.0f) || impl.stepping)
        return;
    // Taken for the step and handed back after it, so a step run from a callback uses fresh ones.
    std::vector<Impl::StepPoint> points = std::move(impl.stepPoints);
    std::vector<Impl::StepContact> contacts = std::move(impl.stepContacts);
    points.clear();
    size_t contactCount = 0;
    std::vector<std::pair<Ref<Joint>, float>> broken;
    {
        // The lock covers everything up to the grouping of contacts. SyncLocked is called here
        // rather than SyncTransforms, which would try to take the same lock again.
        std::unique_lock lock(impl.mutex);
        impl.stepping = true;
        impl.SyncLocked(true);
        impl.SyncArticulations();
        impl.PrepareJoints(dt);
        impl.PrepareArticulations(dt);
        impl.Integrate(dt);
        impl.simulating = true;
        // Zero substeps puts Bullet in variable-step mode: a dt of 0.02 is simulated as one step
        // of exactly 0.02 s, with no remainder carried over or interpolated.
        impl.world->stepSimulation(dt, 0, dt);
        impl.simulating = false;
        broken = impl.ReadJoints();
        impl.CollectContacts(false, points);
        impl.WriteBack();
        impl.WriteBackArticulations(dt);
        impl.UpdateTriggerOverlaps();
        // The second pass adds to the same points, after poses are written back and trigger
        // overlaps refreshed, so one grouping covers both kinds.
        impl.CollectContacts(true, points);
        // `contacts` is reused between steps without being cleared. Only its first contactCount
        // entries belong to this step, and Deliver must see no more than those.
        contactCount = Impl::GroupContacts(points, contacts);
        impl.stepping = false;
    }
    // Runs with the lock released and `stepping` false, so handlers may query, register or remove
    // components, or step again.
    impl.Deliver({contacts.data(), contactCount});
    impl.stepPoints = std::move(points);
    impl.stepContacts = std::move(contacts);
    // Contact handlers have already run and may have destroyed a joint in this list; its Ref then
    // reads null and it is skipped. The break event fires before the joint is destroyed, so
    // handlers still get a live one.
    for (auto& [joint, force] : broken)
        if (Joint* j = joint.Get())
        {
            j->OnJointBreak.Invoke(*j, force);
            Object::Destroy(j);
        }
}

void PhysicsWorld::SyncTransforms()
{
    // Checked before locking, so an unchanged scene does not wait for queries that hold the shared
    // lock on other threads.
    if (!_impl->NeedsSync(true))
        return;
    std::unique_lock lock(_impl->mutex);
    _impl->SyncLocked(true);
    _impl->SyncArticulations();
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    std::unique_lock lock(_impl->mutex);
    ColliderState& state = StateOf(collider);
    // A collider belongs to one world at a time: one still registered anywhere is left as it is
    // and must be removed there first.
    if (state.world != nullptr)
        return;
    state.owner = &collider;
    state.id = collider.GetInstanceID();
    state.life = collider.LifeToken();
    state.world = this;
    state.needsRebuild = true;
    // Both the list and the id map keep the state's address, so the state must stay put until
    // RemoveCollider has erased both entries.
    _impl->colliders.push_back(&state);
    _impl->collidersById[state.id] = &state;
    _impl->Watch(state);
    _impl->Attach(state);
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    std::unique_lock lock(_impl->mutex);
    ColliderState& state = StateOf(collider);
    if (state.world != this)
        return;
    _impl->Unwatch(state);
    _impl->Detach(state);
    std::erase(_impl->colliders, &state);
    _impl->collidersById.erase(state.id);
    state.world = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& collider)
{
    std::unique_lock lock(_impl->mutex);
    ColliderState& state = StateOf(collider);
    if (state.world != this)
        return;
    ColliderState* changed = &state;
    // The rebuild flag is handed to Reattach as the change to make, rather than set beforehand
    // while the old shape is still in use.
    _impl->Reattach({&changed, 1}, [&] { state.needsRebuild = true; });
}

namespace
{
// Registered colliders on `root`'s object and below, which may now belong to a new body or link.
std::vector<ColliderState*> CollidersBelow(Component& root, const PhysicsWorld* world)
{
    // Gathers a separate list first, because reattaching alters the owners' own collider lists.
    // Colliders that are unregistered or belong to another world are left out.
    std::vector<ColliderState*> found;
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true))
        if (StateOf(*collider).world == world)
            found.push_back(&StateOf(*collider));
    return found;
}
} // namespace

void PhysicsWorld::AddBody(Rigidbody& rigidbody)
{
    std::unique_lock lock(_impl->mutex);
    BodyState& state = StateOf(rigidbody);
    if (state.world != nullptr)
        return;
    state.owner = &rigidbody;
    state.life = rigidbody.LifeToken();
    state.world = this;
    state.compound = std::make_unique<btCompoundShape>(true);
    // Mass 1 and unit inertia only get the body constructed; UpdateMass replaces them before it
    // enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, state.compound.get(), btVector3(1, 1, 1));
    state.body = std::make_unique<btRigidBody>(info);
    state.body->setUserPointer(&state);
    state.body->setUserIndex(ObjectBody);
    // Rigidbody::GetPosition and GetRotation answer from this pose as soon as the body is
    // registered, so it has to be filled before the first sync.
    rigidbody.GetTransform().GetPositionAndRotation(state.syncedPosition, state.syncedRotation);
    state.syncedVersion = rigidbody.GetTransform().Version();
    _impl->bodies.push_back(&state);
    _impl->Watch(state);
    _impl->UpdateMass(state);
    _impl->AddBodyToWorld(state);
    // One at a time: each collider leaves its old owner and joins this body before the next moves.
    for (ColliderState* collider : CollidersBelow(rigidbody, this))
        _impl->Reattach({&collider, 1});
    // Repeated because the colliders that have just joined change the mass distribution worked out
    // above for an empty compound.
    _impl->UpdateMass(state);
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody)
{
    std::unique_lock lock(_impl->mutex);
    BodyState& state = StateOf(rigidbody);
    if (state.world != this)
        return;
    _impl->Unwatch(state);
    // Constraints refer to the Bullet body, so they have to go before it is destroyed.
    _impl->ReleaseJointsOf(state, true);
    // Copied because the change below clears state.colliders while Reattach still needs the list.
    std::vector<ColliderState*> attached = state.colliders;
    _impl->Reattach(attached,
                    [&]
                    {
                        _impl->RemoveBodyFromWorld(state);
                        std::erase(_impl->bodies, &state);
                        state.world = nullptr;
                        state.body.reset();
                        state.compound.reset();
                        state.colliders.clear();
                    });
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody, bool rebuild)
{
    std::unique_lock lock(_impl->mutex);
    BodyState& state = StateOf(rigidbody);
    if (state.world != this)
        return;
    if (rebuild)
    {
        // Read before the body is taken out, so that its sleep can be restored after it is put
        // back.
        bool sleeping = state.body->getActivationState() == ISLAND_SLEEPING;
        _impl->RemoveBodyFromWorld(state);
        _impl->AddBodyToWorld(state);
        // A body frozen as kinematic stays asleep; one made dynamic wakes, so it falls.
        if (sleeping && rigidbody.IsKinematic())
            state.body->forceActivationState(ISLAND_SLEEPING);
        _impl->UpdateMass(state);
        for (ColliderState* collider : state.colliders)
            if (collider->object)
                _impl->ResetPairs(collider->object.get());
        return;
    }
    btRigidBody& body = *state.body;
    uint32_t c = rigidbody.GetConstraints();
    // A factor of 0 cancels motion along that world axis. FreezePositionY alone gives (1, 0, 1):
    // the body slides in X and Z but neither rises nor falls.
    body.setLinearFactor(btVector3((c & FreezePositionX) ? 0.0f : 1.0f, (c & FreezePositionY) ? 0.0f : 1.0f,
                                   (c & FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3((c & FreezeRotationX) ? 0.0f : 1.0f, (c & FreezeRotationY) ? 0.0f : 1.0f,
                                    (c & FreezeRotationZ) ? 0.0f : 1.0f));
    // The threshold is kinetic energy per unit mass, v²/2, while Bullet compares speeds, hence v =
    // sqrt(2E). A threshold of 0.005 becomes 0.1, used for both metres and radians per second.
    float threshold = std::sqrt(std::max(0.0f, 2.0f * rigidbody.GetSleepThreshold()));
    body.setSleepingThresholds(threshold, threshold);
    _impl->ResetPairs(&body);
    for (ColliderState* collider : state.colliders)
        if (collider->object)
            _impl->ResetPairs(collider->object.get());
}

void PhysicsWorld::AddJoint(Joint& joint)
{
    std::unique_lock lock(_impl->mutex);
    JointState& state = StateOf(joint);
    if (state.world != nullptr)
        return;
    state.owner = &joint;
    state.world = this;
    // Makes no Bullet constraint here; both flags start set, and Step runs PrepareJoints before it
    // simulates.
    state.framesDirty = true;
    state.limitsDirty = true;
    _impl->joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint)
{
    std::unique_lock lock(_impl->mutex);
    JointState& state = StateOf(joint);
    if (state.world != this)
        return;
    _impl->ReleaseJoint(state);
    state.world = nullptr;
    std::erase(_impl->joints, &joint);
}

void PhysicsWorld::AddArticulation(ArticulationBody& body)
{
    std::unique_lock lock(_impl->mutex);
    LinkState& state = StateOf(body);
    if (state.world != nullptr)
        return;
    state.owner = &body;
    state.world = this;
    body.GetTransform().GetPositionAndRotation(state.syncedPosition, state.syncedRotation);
    // Takes down the articulations of the whole world, not just this link's, before the list
    // changes. The dirty flag set at the end marks them for rebuilding.
    _impl->TearDownArticulations();
    _impl->articulations.push_back(&body);
    // Colliders on this link's object and below now belong to it.
    for (ColliderState* collider : CollidersBelow(body, this))
        _impl->Reattach({&collider, 1});
    _impl->articulationsDirty = true;
}

void PhysicsWorld::RemoveArticulation(ArticulationBody& body)
{
    std::unique_lock lock(_impl->mutex);
    LinkState& state = StateOf(body);
    if (state.world != this)
        return;
    _impl->TearDownArticulations();
    // A copy, since reattaching takes colliders away from the link while the list is being used.
    std::vector<ColliderState*> attached = state.colliders;
    _impl->Reattach(attached,
                    [&]
                    {
                        std::erase(_impl->articulations, &body);
                        state.world = nullptr;
                    });
    _impl->articulationsDirty = true;
}

} // namespace Engine
