// The world's colliders and bodies: building shapes, attaching colliders to their body, link or
// an object of their own, mass, and carrying poses between transforms and Bullet (the sync before
// a step or query, the integration of forces, and the write-back after the step).
//
// In this file, in order:
//   pose helpers between an object, its collider's shape frame and a body's mass frame
//   finding a collider's body or link; building, attaching, detaching and reattaching colliders
//   mass and inertia; adding and removing bodies in the Bullet world
//   change tracking: the changed lists, watching transforms, the query tree's upkeep
//   the sync before a step or query, force integration, and the write-back after the step

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/error/Assert.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/MassProperties.h"
#include "engine/physics/internal/PaddedShapes.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine
{

using namespace Detail;

namespace
{

constexpr float kPoseEpsilon = 1e-6f;

bool SamePose(const Vector3& p0, const Quaternion& r0, const Vector3& p1, const Quaternion& r1)
{
    return SqrMagnitude(p0 - p1) <= kPoseEpsilon * kPoseEpsilon && std::fabs(std::fabs(Dot(r0, r1)) - 1.0f) <= 1e-7f;
}

int Depth(const Transform& t)
{
    int depth = 0;
    for (const Transform* p = t.GetParent(); p != nullptr; p = p->GetParent())
        ++depth;
    return depth;
}

// The shape frame of a collider from its object's pose: centre applied, object rotation kept.
Vector3 FramePosition(const ColliderState& state, const Vector3& objectPosition, const Quaternion& objectRotation)
{
    if (state.shape.kind == ColliderShape::Kind::Mesh)
        return objectPosition;
    return objectPosition + objectRotation * (state.shape.center * state.scale);
}
Vector3 ObjectPositionFromFrame(const ColliderState& state, const Vector3& framePosition, const Quaternion& rotation)
{
    if (state.shape.kind == ColliderShape::Kind::Mesh)
        return framePosition;
    return framePosition - rotation * (state.shape.center * state.scale);
}

} // namespace

namespace Detail
{
btTransform MassFrame(const BodyState& body, const Vector3& position, const Quaternion& rotation)
{
    return ToBullet(position + rotation * body.centerOfMass, NormalizeQuaternion(rotation * body.inertiaRotation));
}

void PoseFromMassFrame(const BodyState& body, const btTransform& frame, Vector3& position, Quaternion& rotation)
{
    rotation = NormalizeQuaternion(ToEngine(frame.getRotation()) * Inverse(body.inertiaRotation));
    position = ToEngine(frame.getOrigin()) - rotation * body.centerOfMass;
}
} // namespace Detail

BodyState* PhysicsWorld::Impl::FindBody(const Collider& collider) const
{
    // The nearest owner wins: a body, or an articulation link (FindLink), whichever comes first.
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->GetParent())
    {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body != nullptr && StateOf(*body).world == &self && StateOf(*body).inWorld)
            return &StateOf(*body);
        ArticulationBody* link = t->GetGameObject().GetComponent<ArticulationBody>();
        if (link != nullptr && StateOf(*link).world == &self)
            return nullptr;
    }
    return nullptr;
}

LinkState* PhysicsWorld::Impl::FindLink(const Collider& collider) const
{
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->GetParent())
    {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body != nullptr && StateOf(*body).world == &self && StateOf(*body).inWorld)
            return nullptr;
        ArticulationBody* link = t->GetGameObject().GetComponent<ArticulationBody>();
        if (link != nullptr && StateOf(*link).world == &self)
            return &StateOf(*link);
    }
    return nullptr;
}

void PhysicsWorld::Impl::Rebuild(ColliderState& state)
{
    state.needsRebuild = false;
    state.btShape.reset();
    state.mesh.reset();
    state.shape = state.owner->DescribeShape();
    state.scale = state.owner->GetTransform().GetLossyScale();
    const Vector3 absScale = glm::abs(state.scale);
    const ColliderShape& shape = state.shape;
    switch (shape.kind)
    {
    case ColliderShape::Kind::Box:
    {
        Vector3 half = glm::max(glm::abs(shape.size * state.scale) * 0.5f, Vector3(1e-4f));
        state.btShape = MakeBoxShape(ToBullet(half));
        break;
    }
    case ColliderShape::Kind::Sphere:
    {
        float radius =
            std::max(1e-4f, std::fabs(shape.radius) * std::max(absScale.x, std::max(absScale.y, absScale.z)));
        state.btShape = MakeSphereShape(radius);
        break;
    }
    case ColliderShape::Kind::Capsule:
    {
        int axis = std::clamp(shape.direction, 0, 2);
        float radius =
            std::max(1e-4f, std::fabs(shape.radius) * std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]));
        float segment = std::max(0.0f, std::fabs(shape.height) * absScale[axis] - 2.0f * radius);
        state.btShape = MakeCapsuleShape(axis, radius, segment);
        break;
    }
    case ColliderShape::Kind::Mesh:
    {
        if (absScale.x < 1e-6f || absScale.y < 1e-6f || absScale.z < 1e-6f)
            break;
        state.mesh = MeshBuild::Create(shape.mesh);
        if (state.mesh)
            state.btShape = MakeScaledMeshShape(state.mesh->shape.get(), ToBullet(state.scale));
        break;
    }
    }
    if (state.btShape)
        state.btShape->setUserPointer(&state);
}

void PhysicsWorld::Impl::UpdateColliderWorldShape(ColliderState& state, const Vector3& objectPosition,
                                                  const Quaternion& objectRotation, const Vector3& objectScale)
{
    state.worldShape = MakeWorldShape(state.shape, state.mesh.get(), objectPosition, objectRotation, objectScale);
    const Bounds& bounds = state.worldShape.bounds;
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(bounds.Min()), ToBullet(bounds.Max()));
    if (state.leaf == nullptr)
    {
        state.leaf = queryTree.insert(volume, &state);
        ++queryTreeChanges;
    }
    else
    {
        queryTree.update(state.leaf, volume);
        queryTreeMoved = true;
    }
}

void PhysicsWorld::Impl::Attach(ColliderState& state)
{
    BIRDTOWN_ASSERT(state.world == &self && state.body == nullptr && state.link == nullptr && !state.object,
                    "A collider is attached while registered elsewhere or still attached: Reattach detaches it first");
    Collider& collider = *state.owner;
    if (state.needsRebuild)
        Rebuild(state);
    Transform& t = collider.GetTransform();
    Vector3 position;
    Quaternion rotation;
    t.GetPositionAndRotation(position, rotation);
    state.trigger = collider.IsTrigger();
    state.layer = collider.GetGameObject().GetLayer();
    state.syncedVersion = t.Version();
    state.syncedPosition = position;
    state.syncedRotation = rotation;
    UpdateColliderWorldShape(state, position, rotation, state.scale);
    if (!state.btShape)
        return;

    BodyState* body = FindBody(collider);
    LinkState* link = body == nullptr ? FindLink(collider) : nullptr;
    Vector3 frame = FramePosition(state, position, rotation);
    if (link != nullptr)
    {
        // Link colliders join the articulation's compound when it is next built.
        state.link = link;
        Vector3 linkPosition;
        Quaternion linkRotation;
        link->owner->GetTransform().GetPositionAndRotation(linkPosition, linkRotation);
        Quaternion inverse = Inverse(linkRotation);
        state.relativePosition = inverse * (frame - linkPosition);
        state.relativeRotation = NormalizeQuaternion(inverse * rotation);
        link->colliders.push_back(&state);
        articulationsDirty = true;
    }
    if (body != nullptr)
    {
        Vector3 bodyPosition;
        Quaternion bodyRotation;
        body->owner->GetTransform().GetPositionAndRotation(bodyPosition, bodyRotation);
        Quaternion inverse = Inverse(bodyRotation);
        state.relativePosition = inverse * (frame - bodyPosition);
        state.relativeRotation = NormalizeQuaternion(inverse * rotation);
        state.body = body;
        body->colliders.push_back(&state);
    }
    if ((body == nullptr && link == nullptr) || state.trigger)
    {
        state.object = std::make_unique<btCollisionObject>();
        state.object->setCollisionShape(state.btShape.get());
        state.object->setUserPointer(&state);
        state.object->setUserIndex(ObjectCollider);
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (state.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        bool follows = body != nullptr || link != nullptr;
        flags |= follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        state.object->setCollisionFlags(flags);
        if (follows)
            state.object->setActivationState(DISABLE_DEACTIVATION);
        state.object->setWorldTransform(ToBullet(frame, rotation));
        int group = follows ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
        world->addCollisionObject(state.object.get(), group, btBroadphaseProxy::AllFilter);
        state.boundsAsAdded = true;
        if (state.trigger)
            ++triggerObjects;
    }
    if (body != nullptr && !state.trigger)
        UpdateMass(*body);
}

void PhysicsWorld::Impl::Detach(ColliderState& state)
{
    if (state.object)
    {
        world->removeCollisionObject(state.object.get());
        state.object.reset();
        if (state.trigger)
            --triggerObjects;
    }
    if (state.leaf != nullptr)
    {
        queryTree.remove(state.leaf);
        state.leaf = nullptr;
        ++queryTreeChanges;
    }
    if (BodyState* body = state.body)
    {
        std::erase(body->colliders, &state);
        state.body = nullptr;
        if (state.childIndex >= 0 || !state.trigger)
            UpdateMass(*body);
    }
    if (LinkState* link = state.link)
    {
        // The compound holds this shape: take the articulation down before the shape goes.
        TearDownArticulations();
        std::erase(link->colliders, &state);
        state.link = nullptr;
        articulationsDirty = true;
    }
    state.childIndex = -1;
}

void PhysicsWorld::Impl::Reattach(std::span<ColliderState* const> targets, const std::function<void()>& change)
{
    for (ColliderState* collider : targets)
        Detach(*collider);
    if (change)
        change();
    for (ColliderState* collider : targets)
        Attach(*collider);
}

void PhysicsWorld::Impl::UpdateMass(BodyState& state)
{
    state.massDirty = false;
    // Constraint frames hang off the mass frame, which may move now.
    ReleaseJointsOf(state, false);
    Rigidbody& owner = *state.owner;
    btCompoundShape& compound = *state.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

    // Kept between calls: a body's mass is worked out again whenever a collider moves on it.
    thread_local std::vector<MassPart> parts;
    parts.clear();
    for (ColliderState* collider : state.colliders)
        if (!collider->trigger && collider->btShape)
            parts.push_back(
                MassPart{collider->shape, collider->scale, collider->relativePosition, collider->relativeRotation});
    MassProperties mass = ComputeMassProperties(parts, owner.GetMass());
    state.centerOfMass = owner.GetAutomaticCenterOfMass() ? mass.centerOfMass : owner.ConfiguredCenterOfMass();
    if (owner.GetAutomaticInertiaTensor())
    {
        if (owner.GetAutomaticCenterOfMass())
        {
            state.inertia = mass.inertia;
            state.inertiaRotation = mass.inertiaRotation;
        }
        else
        {
            MassProperties shifted = ComputeMassProperties(parts, owner.GetMass(), &state.centerOfMass);
            state.inertia = shifted.inertia;
            state.inertiaRotation = shifted.inertiaRotation;
        }
    }
    else
    {
        state.inertia = owner.ConfiguredInertiaTensor();
        state.inertiaRotation = NormalizeQuaternion(owner.ConfiguredInertiaTensorRotation());
    }

    btTransform massLocal = ToBullet(state.centerOfMass, state.inertiaRotation);
    btTransform inverseMass = massLocal.inverse();
    for (ColliderState* collider : state.colliders)
    {
        collider->childIndex = -1;
        if (collider->trigger || !collider->btShape)
            continue;
        collider->childIndex = compound.getNumChildShapes();
        compound.addChildShape(inverseMass * ToBullet(collider->relativePosition, collider->relativeRotation),
                               collider->btShape.get());
    }
    compound.recalculateLocalAabb();

    btRigidBody& body = *state.body;
    bool kinematic = owner.IsKinematic();
    float m = kinematic ? 0.0f : std::max(owner.GetMass(), 1e-7f);
    body.setMassProps(m, kinematic ? btVector3(0, 0, 0) : ToBullet(glm::max(state.inertia, Vector3(1e-9f))));
    Vector3 position = state.syncedPosition;
    Quaternion rotation = state.syncedRotation;
    btTransform frame = MassFrame(state, position, rotation);
    body.setCenterOfMassTransform(frame);
    body.setInterpolationWorldTransform(frame);
    body.updateInertiaTensor();
    if (state.inWorld)
    {
        world->updateSingleAabb(&body);
        ResetPairs(&body);
    }
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyState& state)
{
    BIRDTOWN_ASSERT(!state.inWorld && state.body && state.world == &self,
                    "A rigidbody is added to the Bullet world twice: RemoveBodyFromWorld comes first");
    Rigidbody& owner = *state.owner;
    btRigidBody& body = *state.body;
    bool kinematic = owner.IsKinematic();
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
    body.setDamping(0.0f, 0.0f);
    uint32_t c = owner.GetConstraints();
    body.setLinearFactor(btVector3((c & FreezePositionX) ? 0.0f : 1.0f, (c & FreezePositionY) ? 0.0f : 1.0f,
                                   (c & FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3((c & FreezeRotationX) ? 0.0f : 1.0f, (c & FreezeRotationY) ? 0.0f : 1.0f,
                                    (c & FreezeRotationZ) ? 0.0f : 1.0f));
    float threshold = std::sqrt(std::max(0.0f, 2.0f * owner.GetSleepThreshold()));
    body.setSleepingThresholds(threshold, threshold);
    // Kinematic bodies fall asleep like the others once unmoved for the sleep time; every move
    // wakes them (see SyncLocked and Integrate).
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    world->addRigidBody(&body, kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter);
    state.inWorld = true;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& state)
{
    if (state.inWorld && state.body)
        world->removeRigidBody(state.body.get());
    state.inWorld = false;
}

void PhysicsWorld::Impl::RefreshBodyColliders(BodyState& state)
{
    const Vector3& position = state.syncedPosition;
    const Quaternion& rotation = state.syncedRotation;
    for (ColliderState* collider : state.colliders)
    {
        Vector3 frame = position + rotation * collider->relativePosition;
        Quaternion frameRotation = NormalizeQuaternion(rotation * collider->relativeRotation);
        UpdateColliderWorldShape(*collider, ObjectPositionFromFrame(*collider, frame, frameRotation), frameRotation,
                                 collider->scale);
        if (collider->object)
        {
            collider->object->setWorldTransform(ToBullet(frame, frameRotation));
            world->updateSingleAabb(collider->object.get());
        }
    }
}

namespace
{
template <typename State> void Enqueue(State& state, std::vector<State*>& changedList)
{
    if (state.changedSlot >= 0)
        return;
    state.changedSlot = static_cast<int>(changedList.size());
    changedList.push_back(&state);
}

// Swaps the last entry into the gap; the sync sorts what it takes anyway.
template <typename State> void Dequeue(State& state, std::vector<State*>& changedList)
{
    if (state.changedSlot < 0)
        return;
    State* last = changedList.back();
    changedList[static_cast<size_t>(state.changedSlot)] = last;
    last->changedSlot = state.changedSlot;
    changedList.pop_back();
    state.changedSlot = -1;
}

template <typename State> void StartWatching(State& state, Transform& transform, uint64_t order)
{
    state.watched = &transform;
    state.order = order;
    transform.AddChangeListener(state);
    // Transforms tell listeners only when they turn dirty: start from a clean pose, so the next
    // change is heard.
    (void)transform.GetPosition();
}

template <typename State> void StopWatching(State& state, std::vector<State*>& changedList)
{
    if (state.watched != nullptr)
        state.watched->RemoveChangeListener(state);
    state.watched = nullptr;
    Dequeue(state, changedList);
}

// Moves the changed states into `taken` (emptied first), in registration order, which is the order a
// sync of everything visits them in; the queue keeps `taken`'s old storage for the next changes.
template <typename State> void TakeChanged(std::vector<State*>& changedList, std::vector<State*>& taken)
{
    taken.clear();
    taken.swap(changedList);
    for (State* state : taken)
    {
        state->changedSlot = -1;
        // Read the pose even where the sync finds nothing to do, so the transform is clean and its
        // next change is heard (transforms tell listeners only when they turn dirty).
        if (state->watched != nullptr)
            (void)state->watched->GetPosition();
    }
    std::sort(taken.begin(), taken.end(), [](const State* a, const State* b) { return a->order < b->order; });
}
} // namespace

namespace Detail
{
void ColliderState::MarkChanged()
{
    if (world != nullptr)
        Enqueue(*this, ImplOf(*world).changedColliders);
}

void BodyState::MarkChanged()
{
    if (world != nullptr)
        Enqueue(*this, ImplOf(*world).changedBodies);
}
} // namespace Detail

void PhysicsWorld::Impl::Watch(ColliderState& state)
{
    StartWatching(state, state.owner->GetTransform(), nextOrder++);
}

void PhysicsWorld::Impl::Watch(BodyState& state)
{
    StartWatching(state, state.owner->GetTransform(), nextOrder++);
}

void PhysicsWorld::Impl::Unwatch(ColliderState& state)
{
    StopWatching(state, changedColliders);
}

void PhysicsWorld::Impl::Unwatch(BodyState& state)
{
    StopWatching(state, changedBodies);
}

bool PhysicsWorld::Impl::QueryTreeWorn() const
{
    constexpr int SmallestRebuild = 8;
    return queryTreeChanges >= SmallestRebuild && queryTreeChanges * 4 >= queryTree.m_leaves;
}

void PhysicsWorld::Impl::MaintainQueryTree()
{
    if (QueryTreeWorn())
    {
        // Bullet's default threshold: its top-down split is meant to finish small subtrees bottom-up, and
        // splitting all the way down (a threshold of 2) left freed nodes linked in a busy town's tree.
        queryTree.optimizeTopDown();
        queryTreeChanges = 0;
    }
    else if (queryTreeMoved)
        queryTree.optimizeIncremental(1);
    queryTreeMoved = false;
}

bool PhysicsWorld::Impl::NeedsSync(bool everything) const
{
    // A tree moved by the write-back is tidied by the next sync, before the queries that walk it.
    if (!changedColliders.empty() || !changedBodies.empty() || articulationsDirty || queryTreeMoved || QueryTreeWorn())
        return true;
    if (everything && !colliders.empty() && layersComparedAt != colliders.front()->owner->GetWorld().LayerChangeCount())
        for (const ColliderState* collider : colliders)
            if (collider->owner->GetGameObject().GetLayer() != collider->layer)
                return true;
    return false;
}

void PhysicsWorld::Impl::SyncLocked(bool everything)
{
    // Every change to a transform, shape or mass queued its state, so the queues hold all that
    // can differ from what was synced; only layers need a look at every collider.
    SyncLists lists = std::move(syncLists);
    std::vector<BodyState*>& changedBodyList = lists.changedBodies;
    TakeChanged(changedBodies, changedBodyList);
    // A copy: a collider that finds another body is attached afresh, which reorders `colliders`.
    std::vector<ColliderState*>& colliderList = lists.colliders;
    TakeChanged(changedColliders, colliderList);
    if (everything)
        colliderList.assign(colliders.begin(), colliders.end());
    const std::vector<BodyState*>& bodyList = everything ? bodies : changedBodyList;
    if (everything && !colliders.empty())
        layersComparedAt = colliders.front()->owner->GetWorld().LayerChangeCount();
    std::vector<BodyState*>& moved = lists.moved;
    std::vector<BodyState*>& reshaped = lists.reshaped;
    moved.clear();
    reshaped.clear();
    auto markMoved = [&](BodyState* body)
    {
        if (!std::exchange(body->syncMoved, true))
            moved.push_back(body);
    };

    // Bodies first: colliders measure themselves against their body's pose.
    for (BodyState* body : bodyList)
    {
        Transform& t = body->owner->GetTransform();
        if (t.Version() == body->syncedVersion)
            continue;
        body->syncedVersion = t.Version();
        Vector3 position;
        Quaternion rotation;
        t.GetPositionAndRotation(position, rotation);
        if (SamePose(position, rotation, body->syncedPosition, body->syncedRotation))
            continue;
        body->syncedPosition = position;
        body->syncedRotation = rotation;
        btTransform frame = MassFrame(*body, position, rotation);
        body->body->setCenterOfMassTransform(frame);
        body->body->setInterpolationWorldTransform(frame);
        body->body->activate(true);
        world->updateSingleAabb(body->body.get());
        markMoved(body);
    }

    for (ColliderState* collider : colliderList)
    {
        Collider& owner = *collider->owner;
        if (everything)
        {
            int layer = owner.GetGameObject().GetLayer();
            if (layer != collider->layer)
            {
                collider->layer = layer;
                ResetPairs(collider->object ? collider->object.get()
                                            : (collider->body != nullptr ? collider->body->body.get() : nullptr));
            }
        }
        Transform& t = owner.GetTransform();
        if (!collider->needsRebuild && t.Version() == collider->syncedVersion)
            continue;
        collider->syncedVersion = t.Version();
        Vector3 scale = t.GetLossyScale();
        BodyState* ownerBody = FindBody(owner);
        LinkState* ownerLink = ownerBody == nullptr ? FindLink(owner) : nullptr;
        if (collider->needsRebuild || SqrMagnitude(scale - collider->scale) > 1e-12f || ownerBody != collider->body ||
            ownerLink != collider->link)
        {
            collider->needsRebuild = true;
            Reattach({&collider, 1});
            continue;
        }
        Vector3 position;
        Quaternion rotation;
        t.GetPositionAndRotation(position, rotation);
        if (SamePose(position, rotation, collider->syncedPosition, collider->syncedRotation))
            continue;
        if (collider->link != nullptr)
            continue; // links move their colliders; other moves of link parts are not followed
        collider->syncedPosition = position;
        collider->syncedRotation = rotation;
        Vector3 frame = FramePosition(*collider, position, rotation);
        if (BodyState* body = collider->body)
        {
            Quaternion inverse = Inverse(body->syncedRotation);
            Vector3 relativePosition = inverse * (frame - body->syncedPosition);
            Quaternion relativeRotation = NormalizeQuaternion(inverse * rotation);
            if (!SamePose(relativePosition, relativeRotation, collider->relativePosition, collider->relativeRotation))
            {
                collider->relativePosition = relativePosition;
                collider->relativeRotation = relativeRotation;
                if (!collider->trigger)
                {
                    body->massDirty = true;
                    reshaped.push_back(body);
                }
            }
            markMoved(body);
            continue;
        }
        UpdateColliderWorldShape(*collider, position, rotation, collider->scale);
        if (collider->object)
        {
            collider->object->setWorldTransform(ToBullet(frame, rotation));
            world->updateSingleAabb(collider->object.get());
        }
    }

    // Masses changed by hand were queued; the ones changed above are in `reshaped`.
    std::vector<BodyState*>& massList = lists.masses;
    massList.assign(everything ? bodies.begin() : changedBodyList.begin(),
                    everything ? bodies.end() : changedBodyList.end());
    if (!everything && !reshaped.empty())
    {
        massList.insert(massList.end(), reshaped.begin(), reshaped.end());
        std::sort(massList.begin(), massList.end(),
                  [](const BodyState* a, const BodyState* b) { return a->order < b->order; });
        massList.erase(std::unique(massList.begin(), massList.end()), massList.end());
    }
    for (BodyState* body : massList)
        if (body->massDirty)
        {
            UpdateMass(*body);
            markMoved(body);
        }
    for (BodyState* body : moved)
    {
        body->syncMoved = false;
        RefreshBodyColliders(*body);
    }
    MaintainQueryTree();
    syncLists = std::move(lists);
}

void PhysicsWorld::Impl::Integrate(float dt)
{
    const Vector3 gravity = system.GetGravity();
    // Bullet iterates its solver as often for every body: the world iterates as often as the
    // most demanding awake body asks, so none gets fewer than it wants.
    int iterations = 0;
    for (BodyState* state : bodies)
    {
        Rigidbody& owner = *state->owner;
        btRigidBody& body = *state->body;
        if (owner.IsKinematic())
        {
            state->stepVelocity = Vector3(0.0f);
            state->kinematicMoved = state->hasMovePosition || state->hasMoveRotation;
            if (state->hasMovePosition || state->hasMoveRotation)
            {
                Vector3 position = state->hasMovePosition ? state->movePosition : state->syncedPosition;
                Quaternion rotation = state->hasMoveRotation ? state->moveRotation : state->syncedRotation;
                if (!SamePose(position, rotation, state->syncedPosition, state->syncedRotation))
                    body.activate(true);
                // Only the world transform moves: Bullet derives the kinematic velocity from the
                // interpolation transform left behind.
                body.setWorldTransform(MassFrame(*state, position, rotation));
                state->hasMovePosition = state->hasMoveRotation = false;
                Vector3 linear = (position - state->syncedPosition) / dt;
                state->stepVelocity = linear;
            }
            state->force = state->acceleration = state->velocityChange = Vector3(0.0f);
            state->torque = state->angularAcceleration = state->angularVelocityChange = Vector3(0.0f);
            continue;
        }
        if (!body.isActive())
        {
            state->stepVelocity = Vector3(0.0f);
            continue;
        }
        iterations = std::max(iterations, owner.GetSolverIterations());
        Vector3 v = ToEngine(body.getLinearVelocity());
        Vector3 w = ToEngine(body.getAngularVelocity());
        float inverseMass = 1.0f / std::max(owner.GetMass(), 1e-7f);
        v += state->velocityChange + (state->force * inverseMass + state->acceleration) * dt;
        if (owner.GetUseGravity())
            v += gravity * dt;
        Vector3 torqueChange = ToEngine(body.getInvInertiaTensorWorld() * ToBullet(state->torque * dt));
        w += state->angularVelocityChange + torqueChange + state->angularAcceleration * dt;
        v *= ToEngine(body.getLinearFactor());
        w *= ToEngine(body.getAngularFactor());
        v *= Mathf::Clamp(1.0f - owner.GetDrag() * dt, 0.0f, 1.0f);
        w *= Mathf::Clamp(1.0f - owner.GetAngularDrag() * dt, 0.0f, 1.0f);
        v = ClampMagnitude(v, owner.GetMaxLinearVelocity());
        w = ClampMagnitude(w, owner.GetMaxAngularVelocity());
        body.setLinearVelocity(ToBullet(v));
        body.setAngularVelocity(ToBullet(w));
        state->stepVelocity = v;
        state->force = state->acceleration = state->velocityChange = Vector3(0.0f);
        state->torque = state->angularAcceleration = state->angularVelocityChange = Vector3(0.0f);
        if (state->hasMovePosition || state->hasMoveRotation)
        {
            Vector3 position = state->hasMovePosition ? state->movePosition : state->syncedPosition;
            Quaternion rotation = state->hasMoveRotation ? state->moveRotation : state->syncedRotation;
            btTransform frame = MassFrame(*state, position, rotation);
            body.setCenterOfMassTransform(frame);
            body.setInterpolationWorldTransform(frame);
            state->hasMovePosition = state->hasMoveRotation = false;
        }
    }
    // Without an awake body the count stays: articulations alone keep the last one.
    if (iterations > 0)
        world->getSolverInfo().m_numIterations = std::clamp(iterations, 1, 255);
}

void PhysicsWorld::Impl::WriteBack()
{
    std::vector<WrittenBody>& written = writtenBodies;
    written.clear();
    for (BodyState* state : bodies)
    {
        btRigidBody& body = *state->body;
        if (state->owner->IsKinematic())
        {
            // An unmoved kinematic body keeps the pose its transform gave it; writing back that pose, rounded
            // through the mass frame, would undo the move its parent gets from this same write-back.
            if (!std::exchange(state->kinematicMoved, false))
                continue;
        }
        else
        {
            Vector3 w = ToEngine(body.getAngularVelocity());
            float cap = state->owner->GetMaxAngularVelocity();
            if (SqrMagnitude(w) > cap * cap)
                body.setAngularVelocity(ToBullet(ClampMagnitude(w, cap)));
            // Bullet moves only awake bodies: one asleep after the step is where it was.
            if (!body.isActive())
                continue;
        }
        Vector3 position;
        Quaternion rotation;
        PoseFromMassFrame(*state, body.getWorldTransform(), position, rotation);
        if (SamePose(position, rotation, state->syncedPosition, state->syncedRotation))
            continue;
        state->syncedPosition = position;
        state->syncedRotation = rotation;
        written.push_back({Depth(state->owner->GetTransform()), static_cast<int>(written.size()), state});
    }
    // Parents first, so a child's world pose is not moved again by its parent's write.
    std::sort(written.begin(), written.end(),
              [](const WrittenBody& x, const WrittenBody& y)
              { return x.depth != y.depth ? x.depth < y.depth : x.index < y.index; });
    for (const WrittenBody& w : written)
        w.state->owner->GetTransform().SetPositionAndRotation(w.state->syncedPosition, w.state->syncedRotation);
    for (const WrittenBody& w : written)
    {
        BodyState& state = *w.state;
        Transform& own = state.owner->GetTransform();
        state.syncedVersion = own.Version();
        // The writes above told the body's and its colliders' listeners, which queued them for the next sync;
        // their poses are synced here, so they leave the queues (clean, so the next change is heard).
        (void)own.GetPosition();
        if (!state.massDirty)
            Dequeue(state, changedBodies);
        for (ColliderState* collider : state.colliders)
        {
            Transform& t = collider->owner->GetTransform();
            collider->syncedVersion = t.Version();
            t.GetPositionAndRotation(collider->syncedPosition, collider->syncedRotation);
            if (!collider->needsRebuild)
                Dequeue(*collider, changedColliders);
        }
        RefreshBodyColliders(state);
    }
}

} // namespace Engine
