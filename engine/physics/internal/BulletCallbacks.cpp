// Bullet's hooks for our worlds (see BulletCallbacks.h).

#include "engine/physics/internal/BulletCallbacks.h"

#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <mutex>

namespace Engine::Detail
{

namespace
{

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

PhysicsWorld::Impl* WorldOfObject(const btCollisionObject* object)
{
    switch (object->getUserIndex())
    {
    case ObjectBody:
    {
        auto* body = static_cast<BodyState*>(object->getUserPointer());
        return body->world != nullptr ? &ImplOf(*body->world) : nullptr;
    }
    case ObjectCollider:
    {
        auto* collider = static_cast<ColliderState*>(object->getUserPointer());
        return collider->world != nullptr ? &ImplOf(*collider->world) : nullptr;
    }
    case ObjectLink:
    {
        auto* link = static_cast<LinkState*>(object->getUserPointer());
        return link->world != nullptr ? &ImplOf(*link->world) : nullptr;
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
    return ImplOf(*a->world).PairAllowed(*a, *b);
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

bool IsTrigger(const btCollisionObject* object)
{
    return object->getUserIndex() == ObjectCollider &&
           static_cast<const ColliderState*>(object->getUserPointer())->trigger;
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

// Bullet joins two bodies into one island for every broadphase pair, and a pair exists wherever their
// bounds overlap: tear drops heaped on the ground, whose layer ignores itself, kept each other awake,
// and an island that takes in a drop still falling never sleeps. Here only pairs with a collision
// algorithm join islands: the near callback takes it from every pair whose world rules it out, and a
// pair without one has no contacts to solve. The pair of two sleeping bodies gets its algorithm again
// once either wakes, in time for the next step's islands.
class IslandManager final : public btSimulationIslandManager
{
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher*) override
    {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i)
        {
            btCollisionObject* object = objects[i];
            if (!object->isStaticOrKinematicObject())
                object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(btScalar(1.0));
        }
        initUnionFind(index);
        btOverlappingPairCache* cache = world->getPairCache();
        const int count = cache->getNumOverlappingPairs();
        const btBroadphasePair* pairs = count > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
        for (int i = 0; i < count; ++i)
        {
            const btBroadphasePair& pair = pairs[i];
            if (pair.m_algorithm == nullptr)
                continue;
            auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a != nullptr && b != nullptr && a->mergesSimulationIslands() && b->mergesSimulationIslands())
                getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }
};

} // namespace

btSimulationIslandManager* MakeIslandManager()
{
    return new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager();
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsWorld::Impl* world = WorldOfObject(a);
    if (world == nullptr)
        world = WorldOfObject(b);
    // A trigger's overlap is looked at once, after the step; its shapes take no part in the solve.
    if (world != nullptr && world->simulating && (IsTrigger(a) || IsTrigger(b)))
        return;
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

std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter()
{
    return std::make_unique<OverlapFilter>();
}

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

} // namespace Engine::Detail
