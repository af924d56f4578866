#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/MassProperties.h"
#include "engine/physics/internal/PhysicsInternal.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Engine
{

using namespace Detail;

namespace
{

// Contacts closer than this count as touching for collision callbacks; triggers need overlap.
constexpr float kContactOffset = 0.01f;
constexpr float kPoseEpsilon = 1e-6f;

bool SamePose(const Vector3& p0, const Quaternion& r0, const Vector3& p1, const Quaternion& r1)
{
    return SqrMagnitude(p0 - p1) <= kPoseEpsilon * kPoseEpsilon && std::fabs(std::fabs(Dot(r0, r1)) - 1.0f) <= 1e-7f;
}

ColliderState* StateOfShape(const btCollisionShape* shape)
{
    return shape != nullptr ? static_cast<ColliderState*>(shape->getUserPointer()) : nullptr;
}

ColliderState* StateOfWrapper(const btCollisionObjectWrapper* wrapper)
{
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (ColliderState* state = StateOfShape(wrapper->getCollisionShape()))
            return state;
    return nullptr;
}

bool IsTriggerProxy(const btBroadphaseProxy* proxy)
{
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex() == ObjectCollider &&
           static_cast<const ColliderState*>(object->getUserPointer())->trigger;
}

PhysicsWorld::Impl* WorldOfObject(const btCollisionObject* object)
{
    switch (object->getUserIndex())
    {
    case ObjectBody:
    {
        auto* body = static_cast<BodyState*>(object->getUserPointer());
        return body->world != nullptr ? &body->world->GetImpl() : nullptr;
    }
    case ObjectCollider:
    {
        auto* collider = static_cast<ColliderState*>(object->getUserPointer());
        return collider->world != nullptr ? &collider->world->GetImpl() : nullptr;
    }
    case ObjectLink:
    {
        auto* link = static_cast<LinkState*>(object->getUserPointer());
        return link->world != nullptr ? &link->world->GetImpl() : nullptr;
    }
    default:
        return nullptr;
    }
}

bool ChildPairCallback(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    ColliderState* a = StateOfShape(shape0);
    ColliderState* b = StateOfShape(shape1);
    if (a == nullptr || b == nullptr || a->world == nullptr || a->world != b->world)
        return true;
    return a->world->GetImpl().PairAllowed(*a, *b);
}

const PhysicMaterial& MaterialOf(const ColliderState& state)
{
    static const PhysicMaterial defaultMaterial;
    const auto& shared = state.owner != nullptr ? state.owner->GetSharedMaterial() : nullptr;
    return shared ? *shared : defaultMaterial;
}

// Tags each new contact point with the two colliders' ids and combines their materials.
bool ContactAddedCallback(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                          const btCollisionObjectWrapper* wrapper1, int, int)
{
    ColliderState* a = StateOfWrapper(wrapper0);
    ColliderState* b = StateOfWrapper(wrapper1);
    point.m_index0 = a != nullptr ? a->id : 0;
    point.m_index1 = b != nullptr ? b->id : 0;
    if (a != nullptr && b != nullptr)
    {
        const PhysicMaterial& ma = MaterialOf(*a);
        const PhysicMaterial& mb = MaterialOf(*b);
        point.m_combinedFriction =
            PhysicMaterial::Combine(ma.dynamicFriction, mb.dynamicFriction, ma.frictionCombine, mb.frictionCombine);
        point.m_combinedRestitution =
            PhysicMaterial::Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
    }
    return false;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsWorld::Impl* world = WorldOfObject(a);
    if (world == nullptr)
        world = WorldOfObject(b);
    if (world != nullptr && !world->ObjectsMayInteract(a, b))
    {
        if (pair.m_algorithm != nullptr)
        {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct OverlapFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        auto ownerBody = [](const btCollisionObject* o) -> const void*
        {
            if (o->getUserIndex() == ObjectBody)
                return o->getUserPointer();
            if (o->getUserIndex() == ObjectLink)
                return static_cast<const LinkState*>(o->getUserPointer())->articulation;
            if (o->getUserIndex() == ObjectCollider)
            {
                auto* state = static_cast<const ColliderState*>(o->getUserPointer());
                if (state->link != nullptr)
                    return state->link->articulation;
                return state->body;
            }
            return nullptr;
        };
        const void* bodyA = ownerBody(a);
        if (bodyA != nullptr && bodyA == ownerBody(b))
            return false;
        // Two fixed colliders never meet (Bullet's own static flag also marks kinematic bodies,
        // so it cannot tell); everything finer is decided each step in the near callback.
        auto fixed = [](const btCollisionObject* o)
        {
            if (o->getUserIndex() != ObjectCollider)
                return false;
            auto* state = static_cast<const ColliderState*>(o->getUserPointer());
            return state->body == nullptr && state->link == nullptr;
        };
        return !(fixed(a) && fixed(b));
    }
};

void InstallGlobalCallbacks()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       gContactAddedCallback = &ContactAddedCallback;
                       gCompoundChildShapePairCallback = &ChildPairCallback;
                       gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
                   });
}

std::vector<Behaviour*> BehavioursOf(GameObject& object)
{
    std::vector<Behaviour*> result;
    for (const auto& component : object.Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour != nullptr && behaviour->HasAwoken() && !behaviour->IsPendingDestroy())
            result.push_back(behaviour);
    return result;
}

int Depth(const Transform& t)
{
    int depth = 0;
    for (const Transform* p = t.GetParent(); p != nullptr; p = p->GetParent())
        ++depth;
    return depth;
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

// ---------------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, PhysicsSystem& physics, Scene* ownerScene)
    : self(owner), system(physics), scene(ownerScene)
{
    InstallGlobalCallbacks();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    dispatcher->setNearCallback(&NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btMultiBodyConstraintSolver>();
    world = std::make_unique<btMultiBodyDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                       configuration.get());
    filter = std::make_unique<OverlapFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    // Gravity, drag and forces are integrated by the world itself (see Integrate).
    world->setGravity(btVector3(0, 0, 0));
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_splitImpulse = 1;
    // Every overlap is resolved by position correction, never by adding velocity.
    info.m_splitImpulsePenetrationThreshold = 1e30f;
    info.m_numIterations = 10;
}

PhysicsWorld::Impl::~Impl()
{
    TearDownArticulations();
    for (ArticulationBody* link : articulations)
        link->State().world = nullptr;
    for (Joint* joint : joints)
    {
        DestroyConstraint(joint->State());
        joint->State().world = nullptr;
        joint->State().hasBodies = false;
    }
    for (ColliderState* collider : std::vector<ColliderState*>(colliders))
    {
        Detach(*collider);
        collider->world = nullptr;
    }
    for (BodyState* body : bodies)
    {
        RemoveBodyFromWorld(*body);
        body->world = nullptr;
        body->body.reset();
        body->compound.reset();
    }
}

bool PhysicsWorld::Impl::PairAllowed(const ColliderState& a, const ColliderState& b) const
{
    if (a.owner == nullptr || b.owner == nullptr)
        return false;
    if (!system.Layers().Collide(a.layer, b.layer))
        return false;
    if (!ignoredPairs.empty() && ignoredPairs.count(PairKey::Of(a.id, b.id)) != 0)
        return false;
    return true;
}

bool PhysicsWorld::Impl::ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b) const
{
    struct Info
    {
        BodyState* body = nullptr;
        ColliderState* single = nullptr;
        bool movable = false;
        bool dynamic = false;
        bool trigger = false;
    };
    auto describe = [](const btCollisionObject* o)
    {
        Info info;
        if (o->getUserIndex() == ObjectBody)
        {
            info.body = static_cast<BodyState*>(o->getUserPointer());
            info.movable = true;
            info.dynamic = info.body->owner != nullptr && !info.body->owner->IsKinematic();
        }
        else if (o->getUserIndex() == ObjectCollider)
        {
            info.single = static_cast<ColliderState*>(o->getUserPointer());
            info.body = info.single->body;
            info.movable = info.body != nullptr || info.single->link != nullptr;
            info.dynamic = info.body != nullptr && info.body->owner != nullptr && !info.body->owner->IsKinematic();
            info.trigger = info.single->trigger;
        }
        else if (o->getUserIndex() == ObjectLink)
        {
            auto* link = static_cast<const LinkState*>(o->getUserPointer());
            info.movable = true;
            info.dynamic = !(link->bulletLink == -1 && link->owner != nullptr && link->owner->GetImmovable());
        }
        return info;
    };
    Info ia = describe(a);
    Info ib = describe(b);
    if (ia.body != nullptr && ia.body == ib.body)
        return false;
    if (!ia.movable && !ib.movable)
        return false;
    if ((ia.body != nullptr && ia.body->owner != nullptr && !ia.body->owner->GetDetectCollisions()) ||
        (ib.body != nullptr && ib.body->owner != nullptr && !ib.body->owner->GetDetectCollisions()))
        return false;
    if (!ia.trigger && !ib.trigger && !ia.dynamic && !ib.dynamic)
        return false;
    if (ia.single != nullptr && ib.single != nullptr)
        return PairAllowed(*ia.single, *ib.single);
    return true;
}

void PhysicsWorld::Impl::ResetPairs(btCollisionObject* object)
{
    if (object != nullptr && object->getBroadphaseHandle() != nullptr)
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher.get());
}

BodyState* PhysicsWorld::Impl::FindBody(const Collider& collider) const
{
    // The nearest owner wins: a body, or an articulation link (FindLink), whichever comes first.
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->GetParent())
    {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body != nullptr && body->State().world == &self && body->State().inWorld)
            return &body->State();
        ArticulationBody* link = t->GetGameObject().GetComponent<ArticulationBody>();
        if (link != nullptr && link->State().world == &self)
            return nullptr;
    }
    return nullptr;
}

LinkState* PhysicsWorld::Impl::FindLink(const Collider& collider) const
{
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->GetParent())
    {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body != nullptr && body->State().world == &self && body->State().inWorld)
            return nullptr;
        ArticulationBody* link = t->GetGameObject().GetComponent<ArticulationBody>();
        if (link != nullptr && link->State().world == &self)
            return &link->State();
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
        state.btShape = std::make_unique<btBoxShape>(ToBullet(half));
        break;
    }
    case ColliderShape::Kind::Sphere:
    {
        float radius =
            std::max(1e-4f, std::fabs(shape.radius) * std::max(absScale.x, std::max(absScale.y, absScale.z)));
        state.btShape = std::make_unique<btSphereShape>(radius);
        break;
    }
    case ColliderShape::Kind::Capsule:
    {
        int axis = std::clamp(shape.direction, 0, 2);
        float radius =
            std::max(1e-4f, std::fabs(shape.radius) * std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]));
        float segment = std::max(0.0f, std::fabs(shape.height) * absScale[axis] - 2.0f * radius);
        if (axis == 0)
            state.btShape = std::make_unique<btCapsuleShapeX>(radius, segment);
        else if (axis == 2)
            state.btShape = std::make_unique<btCapsuleShapeZ>(radius, segment);
        else
            state.btShape = std::make_unique<btCapsuleShape>(radius, segment);
        break;
    }
    case ColliderShape::Kind::Mesh:
    {
        if (absScale.x < 1e-6f || absScale.y < 1e-6f || absScale.z < 1e-6f)
            break;
        state.mesh = MeshBuild::Create(shape.mesh);
        if (state.mesh)
            state.btShape =
                std::make_unique<btScaledBvhTriangleMeshShape>(state.mesh->shape.get(), ToBullet(state.scale));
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
        state.leaf = queryTree.insert(volume, &state);
    else
        queryTree.update(state.leaf, volume);
}

namespace
{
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

void PhysicsWorld::Impl::Attach(ColliderState& state)
{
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
    }
    if (state.leaf != nullptr)
    {
        queryTree.remove(state.leaf);
        state.leaf = nullptr;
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

void PhysicsWorld::Impl::UpdateMass(BodyState& state)
{
    state.massDirty = false;
    // Constraint frames hang off the mass frame, which may move now.
    ReleaseJointsOf(state, false);
    Rigidbody& owner = *state.owner;
    btCompoundShape& compound = *state.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

    std::vector<MassPart> parts;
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

bool PhysicsWorld::Impl::NeedsSync() const
{
    for (const ColliderState* collider : colliders)
        if (collider->needsRebuild || collider->owner->GetTransform().Version() != collider->syncedVersion ||
            collider->owner->GetGameObject().GetLayer() != collider->layer)
            return true;
    for (const BodyState* body : bodies)
        if (body->massDirty || body->owner->GetTransform().Version() != body->syncedVersion)
            return true;
    return articulationsDirty;
}

bool PhysicsWorld::Impl::SyncLocked()
{
    bool changed = false;
    // Bodies first: colliders measure themselves against their body's pose.
    std::vector<BodyState*> moved;
    for (BodyState* body : bodies)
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
        moved.push_back(body);
        changed = true;
    }

    for (ColliderState* collider : std::vector<ColliderState*>(colliders))
    {
        Collider& owner = *collider->owner;
        int layer = owner.GetGameObject().GetLayer();
        if (layer != collider->layer)
        {
            collider->layer = layer;
            ResetPairs(collider->object ? collider->object.get()
                                        : (collider->body != nullptr ? collider->body->body.get() : nullptr));
            changed = true;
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
            Detach(*collider);
            Attach(*collider);
            changed = true;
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
        changed = true;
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
                    body->massDirty = true;
            }
            if (std::find(moved.begin(), moved.end(), body) == moved.end())
                moved.push_back(body);
            continue;
        }
        UpdateColliderWorldShape(*collider, position, rotation, collider->scale);
        if (collider->object)
        {
            collider->object->setWorldTransform(ToBullet(frame, rotation));
            world->updateSingleAabb(collider->object.get());
        }
    }

    for (BodyState* body : bodies)
        if (body->massDirty)
        {
            UpdateMass(*body);
            changed = true;
            if (std::find(moved.begin(), moved.end(), body) == moved.end())
                moved.push_back(body);
        }
    for (BodyState* body : moved)
        RefreshBodyColliders(*body);
    return changed;
}

void PhysicsWorld::Impl::Integrate(float dt)
{
    const Vector3 gravity = system.GetGravity();
    for (BodyState* state : bodies)
    {
        Rigidbody& owner = *state->owner;
        btRigidBody& body = *state->body;
        if (owner.IsKinematic())
        {
            state->stepVelocity = Vector3(0.0f);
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
}

void PhysicsWorld::Impl::WriteBack()
{
    std::vector<std::pair<int, BodyState*>> written;
    for (BodyState* state : bodies)
    {
        Vector3 position;
        Quaternion rotation;
        PoseFromMassFrame(*state, state->body->getWorldTransform(), position, rotation);
        if (!state->owner->IsKinematic())
        {
            btRigidBody& body = *state->body;
            Vector3 w = ToEngine(body.getAngularVelocity());
            float cap = state->owner->GetMaxAngularVelocity();
            if (SqrMagnitude(w) > cap * cap)
                body.setAngularVelocity(ToBullet(ClampMagnitude(w, cap)));
        }
        if (SamePose(position, rotation, state->syncedPosition, state->syncedRotation))
            continue;
        state->syncedPosition = position;
        state->syncedRotation = rotation;
        written.emplace_back(Depth(state->owner->GetTransform()), state);
    }
    // Parents first, so a child's world pose is not moved again by its parent's write.
    std::stable_sort(written.begin(), written.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, state] : written)
        state->owner->GetTransform().SetPositionAndRotation(state->syncedPosition, state->syncedRotation);
    for (auto& [depth, state] : written)
    {
        state->syncedVersion = state->owner->GetTransform().Version();
        for (ColliderState* collider : state->colliders)
        {
            Transform& t = collider->owner->GetTransform();
            collider->syncedVersion = t.Version();
            t.GetPositionAndRotation(collider->syncedPosition, collider->syncedRotation);
        }
        RefreshBodyColliders(*state);
    }
}

void PhysicsWorld::Impl::DestroyConstraint(JointState& joint)
{
    if (joint.constraint)
    {
        world->removeConstraint(joint.constraint.get());
        joint.constraint.reset();
        joint.limitsDirty = true;
    }
}

void PhysicsWorld::Impl::ReleaseJointsOf(const BodyState& body, bool forget)
{
    for (Joint* joint : joints)
    {
        JointState& state = joint->State();
        if (state.bodyA != &body && state.bodyB != &body)
            continue;
        DestroyConstraint(state);
        if (forget)
        {
            state.hasBodies = false;
            state.bodyA = nullptr;
            state.bodyB = nullptr;
        }
    }
}

void PhysicsWorld::Impl::CaptureFrames(JointState& state)
{
    Joint& joint = *state.owner;
    Transform& t = joint.GetTransform();
    Vector3 anchor = t.TransformPoint(joint.GetAnchor());
    Quaternion frame = NormalizeQuaternion(t.GetRotation() * JointFrame(joint.GetAxis(), joint.FrameSecondaryAxis()));
    BodyState& a = *state.bodyA;
    Quaternion inverseA = Inverse(a.syncedRotation);
    state.anchorA = inverseA * (anchor - a.syncedPosition);
    state.frameA = NormalizeQuaternion(inverseA * frame);
    Vector3 connected = anchor;
    if (!joint.GetAutoConfigureConnectedAnchor())
    {
        Vector3 local = joint.GetConnectedAnchor();
        connected = state.bodyB != nullptr ? state.bodyB->owner->GetTransform().TransformPoint(local) : local;
    }
    if (BodyState* b = state.bodyB)
    {
        Quaternion inverseB = Inverse(b->syncedRotation);
        state.anchorB = inverseB * (connected - b->syncedPosition);
        state.frameB = NormalizeQuaternion(inverseB * frame);
    }
    else
    {
        state.anchorB = connected;
        state.frameB = frame;
    }
}

void PhysicsWorld::Impl::BuildConstraint(JointState& state)
{
    BodyState& a = *state.bodyA;
    btTransform inA = ToBullet(a.centerOfMass, a.inertiaRotation).inverse() * ToBullet(state.anchorA, state.frameA);
    btRigidBody* other = &btTypedConstraint::getFixedBody();
    btTransform inB = ToBullet(state.anchorB, state.frameB);
    if (BodyState* b = state.bodyB)
    {
        other = b->body.get();
        inB = ToBullet(b->centerOfMass, b->inertiaRotation).inverse() * inB;
    }
    state.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, *other, inA, inB);
    state.feedback = btJointFeedback{};
    state.constraint->setJointFeedback(&state.feedback);
    state.constraint->enableFeedback(true);
    world->addConstraint(state.constraint.get(), !state.owner->GetEnableCollision());
    state.limitsDirty = true;
    a.body->activate(true);
    other->activate(true);
}

void PhysicsWorld::Impl::ApplyLimits(JointState& state)
{
    btGeneric6DofSpring2Constraint& c = *state.constraint;
    for (int axis = 0; axis < 6; ++axis)
    {
        c.setLimit(axis, state.lower[axis], state.upper[axis]);
        c.enableMotor(axis, state.motor[axis]);
        if (state.motor[axis])
        {
            c.setTargetVelocity(axis, state.motorVelocity[axis]);
            c.setMaxMotorForce(axis, state.motorForce[axis]);
        }
    }
    state.bodyA->body->activate(true);
}

void PhysicsWorld::Impl::PrepareJoints(float dt)
{
    for (Joint* joint : joints)
    {
        JointState& state = joint->State();
        if (state.broken)
            continue;
        auto registered = [&](Rigidbody* body) -> BodyState*
        { return body != nullptr && body->State().world == &self && body->State().inWorld ? &body->State() : nullptr; };
        BodyState* a = registered(joint->GetComponent<Rigidbody>());
        Rigidbody* connected = joint->GetConnectedBody();
        BodyState* b = registered(connected);
        if (a == nullptr || (connected != nullptr && b == nullptr) || a == b)
        {
            DestroyConstraint(state);
            state.hasBodies = false;
            state.bodyA = state.bodyB = nullptr;
            continue;
        }
        if (!state.hasBodies || a != state.bodyA || b != state.bodyB)
        {
            DestroyConstraint(state);
            state.bodyA = a;
            state.bodyB = b;
            state.hasBodies = true;
            state.framesDirty = true;
        }
        if (state.framesDirty)
        {
            DestroyConstraint(state);
            CaptureFrames(state);
            state.framesDirty = false;
        }
        if (!state.constraint && joint->UsesConstraint())
            BuildConstraint(state);
        if (state.limitsDirty)
        {
            joint->ConfigureLimits(state);
            if (state.constraint)
                ApplyLimits(state);
            state.limitsDirty = false;
        }
        state.driveForce = Vector3(0.0f);
        state.driveTorque = Vector3(0.0f);
        joint->ApplyDrives(state, dt);
    }
}

std::vector<std::pair<Ref<Joint>, float>> PhysicsWorld::Impl::ReadJoints()
{
    std::vector<std::pair<Ref<Joint>, float>> broken;
    for (Joint* joint : joints)
    {
        JointState& state = joint->State();
        if (!state.hasBodies || state.broken)
            continue;
        state.force = state.driveForce;
        state.torque = state.driveTorque;
        if (state.constraint)
        {
            state.force += ToEngine(state.feedback.m_appliedForceBodyA);
            state.torque += ToEngine(state.feedback.m_appliedTorqueBodyA);
        }
        float force = Magnitude(state.force);
        float torque = Magnitude(state.torque);
        if (force > joint->GetBreakForce() || torque > joint->GetBreakTorque())
        {
            state.broken = true;
            DestroyConstraint(state);
            broken.emplace_back(joint, force > joint->GetBreakForce() ? force : torque);
        }
    }
    return broken;
}

void PhysicsWorld::Impl::UpdateTriggerOverlaps()
{
    if (std::none_of(colliders.begin(), colliders.end(),
                     [](const ColliderState* c) { return c->trigger && c->object; }))
        return;
    // Bodies' bounds still hold their poses from before the step.
    world->updateAabbs();
    world->computeOverlappingPairs();
    struct TriggerPairs : btOverlapCallback
    {
        btCollisionDispatcher* dispatcher = nullptr;
        const btDispatcherInfo* info = nullptr;
        bool processOverlap(btBroadphasePair& pair) override
        {
            if (IsTriggerProxy(pair.m_pProxy0) || IsTriggerProxy(pair.m_pProxy1))
                dispatcher->getNearCallback()(pair, *dispatcher, *info);
            return false;
        }
    };
    TriggerPairs pass;
    pass.dispatcher = dispatcher.get();
    pass.info = &world->getDispatchInfo();
    broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&pass, dispatcher.get());
}

void PhysicsWorld::Impl::CollectContacts(bool triggers, std::map<PairKey, StepContact>& found)
{
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j)
        {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            auto ia = collidersById.find(point.m_index0);
            auto ib = collidersById.find(point.m_index1);
            if (ia == collidersById.end() || ib == collidersById.end() || ia->second == ib->second)
                continue;
            ColliderState* c0 = ia->second;
            ColliderState* c1 = ib->second;
            bool trigger = c0->trigger || c1->trigger;
            if (trigger != triggers || point.getDistance() > (trigger ? 0.0f : kContactOffset))
                continue;
            PairKey key = PairKey::Of(c0->id, c1->id);
            StepContact& entry = found[key];
            entry.trigger = trigger;
            entry.a = key.a == c0->id ? c0 : c1;
            entry.b = key.a == c0->id ? c1 : c0;
            if (trigger)
                continue;
            bool aIsBody0 = entry.a == c0;
            Vector3 normal = ToEngine(point.m_normalWorldOnB); // from body 1 towards body 0
            if (!aIsBody0)
                normal = -normal;
            ContactPoint contact;
            contact.point = (ToEngine(point.getPositionWorldOnA()) + ToEngine(point.getPositionWorldOnB())) * 0.5f;
            contact.normal = normal;
            contact.separation = point.getDistance();
            contact.thisCollider = entry.a->owner;
            contact.otherCollider = entry.b->owner;
            entry.pointsForA.push_back(contact);
            entry.impulseOnA += normal * point.getAppliedImpulse();
        }
    }
}

namespace
{

enum class ContactPhase
{
    Enter,
    Stay,
    Exit,
};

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

void DeliverSide(SideEvent& event)
{
    Collider* receiver = event.receiver.Get();
    if (receiver == nullptr || receiver->State().world == nullptr)
        return;
    Collider* other = event.other.Get();
    if (event.trigger && other == nullptr)
        return;
    std::vector<GameObject*> targets{&receiver->GetGameObject()};
    if (Rigidbody* body = event.receiverBody.Get(); body != nullptr && &body->GetGameObject() != targets.front())
        targets.push_back(&body->GetGameObject());
    if (ArticulationBody* link = event.receiverLink.Get(); link != nullptr && &link->GetGameObject() != targets.front())
        targets.push_back(&link->GetGameObject());
    event.collision.articulationBody = event.otherLink.Get();
    event.collision.collider = other;
    event.collision.rigidbody = event.otherBody.Get();
    event.collision.thisCollider = receiver;
    for (ContactPoint& contact : event.collision.contacts)
    {
        contact.thisCollider = receiver;
        contact.otherCollider = other;
    }
    for (GameObject* target : targets)
    {
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* behaviour : BehavioursOf(*target))
            behaviours.emplace_back(behaviour);
        for (const Ref<Behaviour>& ref : behaviours)
        {
            Behaviour* behaviour = ref.Get();
            if (behaviour == nullptr || (event.receiver.Get() == nullptr))
                continue;
            other = event.other.Get();
            if (event.trigger)
            {
                if (other == nullptr)
                    return;
                switch (event.phase)
                {
                case ContactPhase::Enter:
                    behaviour->OnTriggerEnter(*other);
                    break;
                case ContactPhase::Stay:
                    behaviour->OnTriggerStay(*other);
                    break;
                case ContactPhase::Exit:
                    behaviour->OnTriggerExit(*other);
                    break;
                }
            }
            else
            {
                event.collision.collider = other;
                event.collision.rigidbody = event.otherBody.Get();
                switch (event.phase)
                {
                case ContactPhase::Enter:
                    behaviour->OnCollisionEnter(event.collision);
                    break;
                case ContactPhase::Stay:
                    behaviour->OnCollisionStay(event.collision);
                    break;
                case ContactPhase::Exit:
                    behaviour->OnCollisionExit(event.collision);
                    break;
                }
            }
        }
    }
}

} // namespace

void PhysicsWorld::Impl::Deliver(std::vector<StepContact>& contacts)
{
    std::vector<SideEvent> events;
    std::map<PairKey, PairState> current;
    auto velocityOf = [](const ColliderState* c)
    {
        if (c->link != nullptr)
            return c->link->velocity;
        return c->body != nullptr ? c->body->stepVelocity : Vector3(0.0f);
    };
    auto linkOf = [](const ColliderState* c) -> ArticulationBody*
    { return c->link != nullptr ? c->link->owner : nullptr; };
    auto bodyOf = [](const ColliderState* c) -> Rigidbody* { return c->body != nullptr ? c->body->owner : nullptr; };
    auto makeSides = [&](ContactPhase phase, const StepContact& contact)
    {
        for (int side = 0; side < 2; ++side)
        {
            const ColliderState* self = side == 0 ? contact.a : contact.b;
            const ColliderState* other = side == 0 ? contact.b : contact.a;
            SideEvent event;
            event.phase = phase;
            event.trigger = contact.trigger;
            event.receiver = self->owner;
            event.receiverBody = bodyOf(self);
            event.other = other->owner;
            event.otherBody = bodyOf(other);
            event.receiverLink = linkOf(self);
            event.otherLink = linkOf(other);
            if (!contact.trigger)
            {
                event.collision.relativeVelocity = velocityOf(other) - velocityOf(self);
                event.collision.impulse = side == 0 ? contact.impulseOnA : -contact.impulseOnA;
                event.collision.contacts = contact.pointsForA;
                if (side == 1)
                    for (ContactPoint& point : event.collision.contacts)
                        point.normal = -point.normal;
            }
            events.push_back(std::move(event));
        }
    };
    for (const StepContact& contact : contacts)
    {
        PairKey key = PairKey::Of(contact.a->id, contact.b->id);
        auto previous = pairs.find(key);
        bool stays = previous != pairs.end() && previous->second.trigger == contact.trigger;
        makeSides(stays ? ContactPhase::Stay : ContactPhase::Enter, contact);
        current[key] = PairState{Ref<Collider>(contact.a->owner), Ref<Collider>(contact.b->owner), contact.trigger};
    }
    for (auto& [key, pair] : pairs)
    {
        auto now = current.find(key);
        if (now != current.end() && now->second.trigger == pair.trigger)
            continue;
        for (int side = 0; side < 2; ++side)
        {
            SideEvent event;
            event.phase = ContactPhase::Exit;
            event.trigger = pair.trigger;
            event.receiver = side == 0 ? pair.a : pair.b;
            event.other = side == 0 ? pair.b : pair.a;
            if (Collider* receiver = event.receiver.Get())
            {
                event.receiverBody = receiver->GetAttachedRigidbody();
                event.receiverLink = receiver->GetAttachedArticulationBody();
            }
            if (Collider* other = event.other.Get())
            {
                event.otherBody = other->GetAttachedRigidbody();
                event.otherLink = other->GetAttachedArticulationBody();
            }
            events.push_back(std::move(event));
        }
    }
    pairs = std::move(current);

    delivering = true;
    for (SideEvent& event : events)
        DeliverSide(event);
    delivering = false;
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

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
    if (!(dt > 0.0f) || impl.stepping)
        return;
    std::vector<Impl::StepContact> contacts;
    std::vector<std::pair<Ref<Joint>, float>> broken;
    {
        std::unique_lock lock(impl.mutex);
        impl.stepping = true;
        impl.SyncLocked();
        impl.SyncArticulations();
        impl.PrepareJoints(dt);
        impl.PrepareArticulations(dt);
        impl.Integrate(dt);
        impl.world->stepSimulation(dt, 0, dt);
        broken = impl.ReadJoints();
        std::map<PairKey, Impl::StepContact> found;
        impl.CollectContacts(false, found);
        impl.WriteBack();
        impl.WriteBackArticulations(dt);
        impl.UpdateTriggerOverlaps();
        impl.CollectContacts(true, found);
        contacts.reserve(found.size());
        for (auto& [key, contact] : found)
            contacts.push_back(std::move(contact));
        impl.stepping = false;
    }
    impl.Deliver(contacts);
    for (auto& [joint, force] : broken)
        if (Joint* j = joint.Get())
        {
            j->OnJointBreak.Invoke(*j, force);
            Object::Destroy(j);
        }
}

void PhysicsWorld::SyncTransforms()
{
    if (!_impl->NeedsSync())
        return;
    std::unique_lock lock(_impl->mutex);
    _impl->SyncLocked();
    _impl->SyncArticulations();
}

bool PhysicsWorld::QueryPrologue() const
{
    if (_impl->system.AutoSyncTransforms() && _impl->system.IsMainThread() && !_impl->stepping)
        const_cast<PhysicsWorld*>(this)->SyncTransforms();
    return true;
}

namespace
{

struct LeafVisitor : btDbvt::ICollide
{
    std::function<void(ColliderState&)> Visit;
    void Process(const btDbvtNode* leaf) override { Visit(*static_cast<ColliderState*>(leaf->data)); }
};

bool Accepts(const ColliderState& state, const QueryParameters& parameters, bool triggers)
{
    if (state.owner == nullptr || ((parameters.layerMask >> state.layer) & 1) == 0)
        return false;
    return triggers || !state.trigger;
}

RaycastHit MakeHit(const ColliderState& state, const ShapeHit& shapeHit)
{
    RaycastHit hit;
    hit.collider = state.owner;
    if (state.body != nullptr)
        hit.rigidbody = state.body->owner;
    if (state.link != nullptr)
        hit.articulationBody = state.link->owner;
    hit.point = shapeHit.point;
    hit.normal = shapeHit.normal;
    hit.distance = shapeHit.distance;
    hit.triangleIndex = shapeHit.triangle;
    if (shapeHit.triangle >= 0 && state.mesh)
    {
        hit.barycentricCoordinate = shapeHit.barycentric;
        hit.textureCoord = state.mesh->mesh->InterpolateUv(shapeHit.triangle, shapeHit.barycentric);
    }
    return hit;
}

} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryParameters& parameters, RaycastHit* hit) const
{
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, parameters, hits);
    if (hits.empty())
        return false;
    if (hit != nullptr)
        *hit = hits.front();
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              const QueryParameters& parameters, std::vector<RaycastHit>& hits) const
{
    Vector3 unit = Normalize(direction);
    if (SqrMagnitude(unit) == 0.0f || !(maxDistance >= 0.0f))
        return;
    QueryPrologue();
    std::shared_lock lock(_impl->mutex);
    float length = std::min(maxDistance, 1e5f);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    size_t first = hits.size();
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (!Accepts(state, parameters, triggers))
            return;
        ShapeHit shapeHit;
        if (RayShape(state.worldShape, origin, unit, length, parameters.hitBackfaces, shapeHit))
            hits.push_back(MakeHit(state, shapeHit));
    };
    btDbvt::rayTest(_impl->queryTree.m_root, ToBullet(origin), ToBullet(origin + unit * length), visitor);
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              const QueryParameters& parameters, RaycastHit* hit) const
{
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, maxDistance, parameters, hits);
    if (hits.empty())
        return false;
    if (hit != nullptr)
        *hit = hits.front();
    return true;
}

void PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                 const QueryParameters& parameters, std::vector<RaycastHit>& hits) const
{
    if (!(maxDistance >= 0.0f) || !(radius >= 0.0f))
        return;
    Vector3 unit = Normalize(direction);
    float length = SqrMagnitude(unit) == 0.0f ? 0.0f : std::min(maxDistance, 1e5f);
    QueryPrologue();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    size_t first = hits.size();
    Vector3 end = origin + unit * length;
    Vector3 min = Min(origin, end) - Vector3(radius);
    Vector3 max = Max(origin, end) + Vector3(radius);
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (!Accepts(state, parameters, triggers))
            return;
        ShapeHit shapeHit;
        if (SphereSweepShape(state.worldShape, origin, radius, unit, length, shapeHit))
            hits.push_back(MakeHit(state, shapeHit));
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)), visitor);
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b)
              {
                  return a.distance != b.distance
                             ? a.distance < b.distance
                             : a.collider.Get()->GetInstanceID() < b.collider.Get()->GetInstanceID();
              });
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryParameters& parameters,
                                 std::vector<Collider*>& found) const
{
    if (!(radius >= 0.0f))
        return;
    QueryPrologue();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    std::vector<ColliderState*> states;
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (Accepts(state, parameters, triggers) && SphereOverlapsShape(state.worldShape, center, radius))
            states.push_back(&state);
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromCR(ToBullet(center), radius), visitor);
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (ColliderState* state : states)
        found.push_back(state->owner);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              const QueryParameters& parameters, std::vector<Collider*>& found) const
{
    QueryPrologue();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    Vector3 half = glm::abs(halfExtents);
    Quaternion rotation = NormalizeQuaternion(orientation);
    Matrix3x3 r = glm::mat3_cast(rotation);
    Vector3 extents(0.0f);
    for (int i = 0; i < 3; ++i)
        extents += glm::abs(r[i]) * half[i];
    std::vector<ColliderState*> states;
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state)
    {
        if (Accepts(state, parameters, triggers) && BoxOverlapsShape(state.worldShape, center, half, rotation))
            states.push_back(&state);
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root,
                               btDbvtVolume::FromMM(ToBullet(center - extents), ToBullet(center + extents)), visitor);
    std::sort(states.begin(), states.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (ColliderState* state : states)
        found.push_back(state->owner);
}

void PhysicsWorld::CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                                  float maxDistance, const QueryParameters& parameters,
                                  std::vector<RaycastHit>& hits) const
{
    if (!(maxDistance >= 0.0f) || !(radius >= 0.0f))
        return;
    Vector3 unit = Normalize(direction);
    float length = SqrMagnitude(unit) == 0.0f ? 0.0f : std::min(maxDistance, 1e5f);
    QueryPrologue();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    size_t first = hits.size();
    Vector3 offset = unit * length;
    Vector3 min = Min(Min(point0, point1), Min(point0 + offset, point1 + offset)) - Vector3(radius);
    Vector3 max = Max(Max(point0, point1), Max(point0 + offset, point1 + offset)) + Vector3(radius);
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state) {
        if (!Accepts(state, parameters, triggers))
            return;
        ShapeHit shapeHit;
        if (CapsuleSweepShape(state.worldShape, point0, point1, radius, unit, length, shapeHit))
            hits.push_back(MakeHit(state, shapeHit));
    };
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)), visitor);
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider.Get()->GetInstanceID() < b.collider.Get()->GetInstanceID();
    });
}

void PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                  const QueryParameters& parameters, std::vector<Collider*>& found) const
{
    if (!(radius >= 0.0f))
        return;
    QueryPrologue();
    std::shared_lock lock(_impl->mutex);
    bool triggers = _impl->system.HitsTriggers(parameters.hitTriggers);
    std::vector<ColliderState*> states;
    LeafVisitor visitor;
    visitor.Visit = [&](ColliderState& state) {
        if (Accepts(state, parameters, triggers) && CapsuleOverlapsShape(state.worldShape, point0, point1, radius))
            states.push_back(&state);
    };
    Vector3 min = Min(point0, point1) - Vector3(radius);
    Vector3 max = Max(point0, point1) + Vector3(radius);
    _impl->queryTree.collideTV(_impl->queryTree.m_root, btDbvtVolume::FromMM(ToBullet(min), ToBullet(max)), visitor);
    std::sort(states.begin(), states.end(), [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (ColliderState* state : states)
        found.push_back(state->owner);
}

Collider* PhysicsWorld::FindCollider(int instanceId) const
{
    auto it = _impl->collidersById.find(instanceId);
    return it != _impl->collidersById.end() ? it->second->owner : nullptr;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    std::unique_lock lock(_impl->mutex);
    PairKey key = PairKey::Of(a.GetInstanceID(), b.GetInstanceID());
    if (ignore)
        _impl->ignoredPairs.insert(key);
    else
        _impl->ignoredPairs.erase(key);
    for (Collider* collider : {&a, &b})
    {
        ColliderState& state = collider->State();
        if (state.object)
            _impl->ResetPairs(state.object.get());
        else if (state.body != nullptr)
            _impl->ResetPairs(state.body->body.get());
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const
{
    std::shared_lock lock(_impl->mutex);
    return _impl->ignoredPairs.count(PairKey::Of(a.GetInstanceID(), b.GetInstanceID())) != 0;
}

void PhysicsWorld::ResetAllPairs()
{
    std::unique_lock lock(_impl->mutex);
    btOverlappingPairCache* cache = _impl->broadphase->getOverlappingPairCache();
    btBroadphasePairArray& array = cache->getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i)
        cache->cleanOverlappingPair(array[i], _impl->dispatcher.get());
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    std::unique_lock lock(_impl->mutex);
    ColliderState& state = collider.State();
    if (state.world != nullptr)
        return;
    state.owner = &collider;
    state.id = collider.GetInstanceID();
    state.life = collider.LifeToken();
    state.world = this;
    state.needsRebuild = true;
    _impl->colliders.push_back(&state);
    _impl->collidersById[state.id] = &state;
    _impl->Attach(state);
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    std::unique_lock lock(_impl->mutex);
    ColliderState& state = collider.State();
    if (state.world != this)
        return;
    _impl->Detach(state);
    std::erase(_impl->colliders, &state);
    _impl->collidersById.erase(state.id);
    state.world = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& collider)
{
    std::unique_lock lock(_impl->mutex);
    ColliderState& state = collider.State();
    if (state.world != this)
        return;
    _impl->Detach(state);
    state.needsRebuild = true;
    _impl->Attach(state);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody)
{
    std::vector<ColliderState*> reattach;
    {
        std::unique_lock lock(_impl->mutex);
        BodyState& state = rigidbody.State();
        if (state.world != nullptr)
            return;
        state.owner = &rigidbody;
        state.life = rigidbody.LifeToken();
        state.world = this;
        state.compound = std::make_unique<btCompoundShape>(true);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, state.compound.get(), btVector3(1, 1, 1));
        state.body = std::make_unique<btRigidBody>(info);
        state.body->setUserPointer(&state);
        state.body->setUserIndex(ObjectBody);
        rigidbody.GetTransform().GetPositionAndRotation(state.syncedPosition, state.syncedRotation);
        state.syncedVersion = rigidbody.GetTransform().Version();
        _impl->bodies.push_back(&state);
        _impl->UpdateMass(state);
        _impl->AddBodyToWorld(state);
        for (Collider* collider : rigidbody.GetComponentsInChildren<Collider>(true))
            if (collider->State().world == this)
            {
                _impl->Detach(collider->State());
                _impl->Attach(collider->State());
            }
        _impl->UpdateMass(state);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody)
{
    std::unique_lock lock(_impl->mutex);
    BodyState& state = rigidbody.State();
    if (state.world != this)
        return;
    _impl->ReleaseJointsOf(state, true);
    std::vector<ColliderState*> attached = state.colliders;
    for (ColliderState* collider : attached)
        _impl->Detach(*collider);
    _impl->ReleaseJointsOf(state, true);
    _impl->RemoveBodyFromWorld(state);
    std::erase(_impl->bodies, &state);
    state.world = nullptr;
    state.body.reset();
    state.compound.reset();
    state.colliders.clear();
    for (ColliderState* collider : attached)
        _impl->Attach(*collider);
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody, bool rebuild)
{
    std::unique_lock lock(_impl->mutex);
    BodyState& state = rigidbody.State();
    if (state.world != this)
        return;
    if (rebuild)
    {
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
    body.setLinearFactor(btVector3((c & FreezePositionX) ? 0.0f : 1.0f, (c & FreezePositionY) ? 0.0f : 1.0f,
                                   (c & FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3((c & FreezeRotationX) ? 0.0f : 1.0f, (c & FreezeRotationY) ? 0.0f : 1.0f,
                                    (c & FreezeRotationZ) ? 0.0f : 1.0f));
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
    JointState& state = joint.State();
    if (state.world != nullptr)
        return;
    state.owner = &joint;
    state.world = this;
    state.framesDirty = true;
    state.limitsDirty = true;
    _impl->joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint)
{
    std::unique_lock lock(_impl->mutex);
    JointState& state = joint.State();
    if (state.world != this)
        return;
    _impl->DestroyConstraint(state);
    state.hasBodies = false;
    state.bodyA = state.bodyB = nullptr;
    state.world = nullptr;
    std::erase(_impl->joints, &joint);
}

void PhysicsWorld::AddArticulation(ArticulationBody& body)
{
    std::unique_lock lock(_impl->mutex);
    LinkState& state = body.State();
    if (state.world != nullptr)
        return;
    state.owner = &body;
    state.world = this;
    body.GetTransform().GetPositionAndRotation(state.syncedPosition, state.syncedRotation);
    _impl->TearDownArticulations();
    _impl->articulations.push_back(&body);
    // Colliders on this link's object and below now belong to it.
    for (Collider* collider : body.GetComponentsInChildren<Collider>(true))
        if (collider->State().world == this)
        {
            _impl->Detach(collider->State());
            _impl->Attach(collider->State());
        }
    _impl->articulationsDirty = true;
}

void PhysicsWorld::RemoveArticulation(ArticulationBody& body)
{
    std::unique_lock lock(_impl->mutex);
    LinkState& state = body.State();
    if (state.world != this)
        return;
    _impl->TearDownArticulations();
    std::vector<ColliderState*> attached = state.colliders;
    for (ColliderState* collider : attached)
        _impl->Detach(*collider);
    std::erase(_impl->articulations, &body);
    state.world = nullptr;
    for (ColliderState* collider : attached)
        _impl->Attach(*collider);
    _impl->articulationsDirty = true;
}

} // namespace Engine
