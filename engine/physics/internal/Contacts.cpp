// The world's contacts: which pairs may meet (layers, ignored pairs, bodies), collecting the
// contacts and trigger overlaps of a step, and delivering enter, stay and exit to the behaviours
// on both sides once the step is over.

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <span>

#include <algorithm>
#include <mutex>

namespace Engine
{

using namespace Detail;

namespace
{

// Contacts closer than this count as touching for collision callbacks; triggers need overlap.
constexpr float kContactOffset = 0.01f;

bool IsTriggerProxy(const btBroadphaseProxy* proxy)
{
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex() == ObjectCollider &&
           static_cast<const ColliderState*>(object->getUserPointer())->trigger;
}

// The object's awake behaviours with contact callbacks of their own, told by their component type's
// flags rather than a cast per component (the others' callbacks do nothing; a person's root carries
// dozens of modules, and its trigger touches every bone of its ragdoll each step). The object keeps
// that list until its components change, so an event walks only the behaviours that hear it.
void BehavioursOf(GameObject& object, std::vector<Ref<Behaviour>>& result)
{
    for (Behaviour* behaviour : object.ContactBehaviours())
        if (behaviour->HasAwoken() && !behaviour->IsPendingDestroy())
            result.emplace_back(behaviour);
}

// Whether a behaviour on an object that a trigger event of this collision object would reach has a
// trigger callback: the collider's object and its body's or link's, or for a body every child's.
// Links are taken as heard.
bool HeardByTriggerEvents(const btCollisionObject* object)
{
    switch (object->getUserIndex())
    {
    case ObjectCollider:
    {
        const auto* collider = static_cast<const ColliderState*>(object->getUserPointer());
        if (collider->owner == nullptr || collider->owner->GetGameObject().HearsTriggers())
            return true;
        if (collider->body != nullptr)
            return collider->body->owner == nullptr || collider->body->owner->GetGameObject().HearsTriggers();
        return collider->link != nullptr;
    }
    case ObjectBody:
    {
        const auto* body = static_cast<const BodyState*>(object->getUserPointer());
        if (body->owner == nullptr || body->owner->GetGameObject().HearsTriggers())
            return true;
        for (const ColliderState* collider : body->colliders)
            if (collider->owner == nullptr || collider->owner->GetGameObject().HearsTriggers())
                return true;
        return false;
    }
    default:
        return true;
    }
}

} // namespace

bool PhysicsWorld::Impl::PairAllowed(const ColliderState& a, const ColliderState& b) const
{
    if (a.owner == nullptr || b.owner == nullptr)
        return false;
    if (!system.Layers().Collide(a.layer, b.layer))
        return false;
    if (a.ignoredPairs != 0 && b.ignoredPairs != 0 && ignoredPairs.count(PairKey::Of(a.id, b.id)) != 0)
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
    // A body's solid colliders are the children of its compound shape, whose pairs are tested one by one
    // inside the narrow phase; for bodies of a few colliders the same test here spares that phase when no
    // pair may touch (the bones of one skeleton, which ignore each other, are the common case).
    if (ia.trigger || ib.trigger || (ia.body == nullptr && ia.single == nullptr) ||
        (ib.body == nullptr && ib.single == nullptr))
        return true;
    std::span<ColliderState* const> ca =
        ia.single != nullptr ? std::span<ColliderState* const>(&ia.single, 1) : std::span(ia.body->colliders);
    std::span<ColliderState* const> cb =
        ib.single != nullptr ? std::span<ColliderState* const>(&ib.single, 1) : std::span(ib.body->colliders);
    if (ca.size() * cb.size() > 4)
        return true;
    for (const ColliderState* a : ca)
        for (const ColliderState* b : cb)
            if (PairAllowed(*a, *b))
                return true;
    return false;
}

void PhysicsWorld::Impl::ResetPairs(btCollisionObject* object)
{
    if (object != nullptr && object->getBroadphaseHandle() != nullptr)
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher.get());
}

namespace
{
// The broadphase's stage lists, linked through links[0] (newer) and links[1] (older), newest first.
void Unlink(btDbvtProxy* proxy, btDbvtProxy*& list)
{
    if (proxy->links[0] != nullptr)
        proxy->links[0]->links[1] = proxy->links[1];
    else
        list = proxy->links[1];
    if (proxy->links[1] != nullptr)
        proxy->links[1]->links[0] = proxy->links[0];
}

void Prepend(btDbvtProxy* proxy, btDbvtProxy*& list)
{
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list != nullptr)
        list->links[0] = proxy;
    list = proxy;
}
} // namespace

void PhysicsWorld::Impl::RefreshMovedBounds(bool afterStep)
{
    // Bullet's own pass (updateAabbs) computes every object's bounds afresh. A collider that is an object of
    // its own (fixed, or a trigger that follows a body or link) gets its pose only where its bounds are
    // computed too: in the sync and in the write-back, and on being added, less the contact margin that
    // Bullet's pass then adds. Bodies are moved by the sync, by Integrate and by the solver; links by their
    // articulation. Since the step only the bodies the solver moved and the links have new ones: kinematic
    // and sleeping bodies are not moved by the step. The others get what setAabb does with bounds that did
    // not change: the broadphase marks them current, which keeps them in its tree of moving proxies (left
    // unmarked for two passes, a proxy moves to the other tree, and pairs are then found in another order).
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    btDbvtBroadphase& bp = *broadphase;
    const bool everyObject = world->getForceUpdateAllAabbs();
    for (int i = 0; i < objects.size(); ++i)
    {
        btCollisionObject* object = objects[i];
        if (!everyObject && !object->isActive())
            continue;
        auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
        const int kind = object->getUserIndex();
        bool moved =
            kind == ObjectLink || kind == ObjectNone ||
            (kind == ObjectBody && (!afterStep || (!object->isStaticOrKinematicObject() && object->isActive())));
        if (kind == ObjectCollider && !afterStep)
            moved = std::exchange(static_cast<ColliderState*>(object->getUserPointer())->boundsAsAdded, false);
        if (moved || proxy == nullptr || proxy->stage == btDbvtBroadphase::STAGECOUNT)
        {
            world->updateSingleAabb(object);
            continue;
        }
        ++bp.m_updates_call;
        Unlink(proxy, bp.m_stageRoots[proxy->stage]);
        proxy->stage = bp.m_stageCurrent;
        Prepend(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
    }
}

void PhysicsWorld::Impl::UpdateTriggerOverlaps()
{
    if (triggerObjects == 0)
        return;
    // Bodies' bounds still hold their poses from before the step.
    RefreshMovedBounds(true);
    world->computeOverlappingPairs();
    struct TriggerPairs : btOverlapCallback
    {
        btOverlappingPairCache* cache = nullptr;
        btCollisionDispatcher* dispatcher = nullptr;
        const btDispatcherInfo* info = nullptr;
        btManifoldArray* manifolds = nullptr;
        bool processOverlap(btBroadphasePair& pair) override
        {
            if (!IsTriggerProxy(pair.m_pProxy0) && !IsTriggerProxy(pair.m_pProxy1))
                return false;
            // An overlap that no behaviour on either side would hear is not worked out (a person's trigger
            // meets the ground and its own ragdoll every step): the pair keeps no contact data, so once a
            // side takes a trigger callback the overlap starts with an enter.
            if (!HeardByTriggerEvents(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
                !HeardByTriggerEvents(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
            {
                cache->cleanOverlappingPair(pair, dispatcher);
                return false;
            }
            dispatcher->getNearCallback()(pair, *dispatcher, *info);
            // The broadphase drops pairs that came apart a few at a time, and until it does, a narrow phase
            // that finds nothing keeps the points it had wherever they still lie on their normal: a collider
            // moved straight off a trigger would stay in it. Bounds apart, nothing touches.
            if (pair.m_algorithm != nullptr &&
                !TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                                      pair.m_pProxy1->m_aabbMax))
            {
                manifolds->resize(0);
                pair.m_algorithm->getAllContactManifolds(*manifolds);
                for (int i = 0; i < manifolds->size(); ++i)
                    (*manifolds)[i]->clearManifold();
            }
            return false;
        }
    };
    TriggerPairs pass;
    pass.cache = broadphase->getOverlappingPairCache();
    pass.dispatcher = dispatcher.get();
    pass.info = &world->getDispatchInfo();
    pass.manifolds = &apartManifolds;
    broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&pass, dispatcher.get());
}

void PhysicsWorld::Impl::CollectContacts(bool triggers, std::vector<StepPoint>& points)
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
            StepPoint& found = points.emplace_back();
            found.order = points.size() - 1;
            found.key = PairKey::Of(c0->id, c1->id);
            found.trigger = trigger;
            found.a = found.key.a == c0->id ? c0 : c1;
            found.b = found.key.a == c0->id ? c1 : c0;
            if (trigger)
                continue;
            bool aIsBody0 = found.a == c0;
            Vector3 normal = ToEngine(point.m_normalWorldOnB); // from body 1 towards body 0
            if (!aIsBody0)
                normal = -normal;
            ContactPoint& contact = found.contact;
            contact.point = (ToEngine(point.getPositionWorldOnA()) + ToEngine(point.getPositionWorldOnB())) * 0.5f;
            contact.normal = normal;
            contact.separation = point.getDistance();
            contact.thisCollider = found.a->owner;
            contact.otherCollider = found.b->owner;
            found.impulseOnA = normal * point.getAppliedImpulse();
        }
    }
}

size_t PhysicsWorld::Impl::GroupContacts(std::vector<StepPoint>& points, std::vector<StepContact>& contacts)
{
    // A pair's points and the sum of their impulses keep the order the manifolds gave them: ties go by the
    // order found, which sorts in place where a stable sort would take a buffer each step.
    std::sort(points.begin(), points.end(),
              [](const StepPoint& x, const StepPoint& y)
              { return x.key < y.key || (x.key == y.key && x.order < y.order); });
    size_t count = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const StepPoint& point = points[i];
        if (i == 0 || !(points[i - 1].key == point.key))
        {
            if (count == contacts.size())
                contacts.emplace_back();
            StepContact& contact = contacts[count++];
            contact.impulseOnA = Vector3(0.0f);
            contact.pointsForA.clear();
        }
        StepContact& contact = contacts[count - 1];
        contact.trigger = point.trigger;
        contact.a = point.a;
        contact.b = point.b;
        if (point.trigger)
            continue;
        contact.pointsForA.push_back(point.contact);
        contact.impulseOnA += point.impulseOnA;
    }
    return count;
}

namespace
{

using SideEvent = PhysicsWorld::Impl::SideEvent;
using ContactPhase = PhysicsWorld::Impl::ContactPhase;

void DeliverSide(SideEvent& event, std::vector<Ref<Behaviour>>& behaviours)
{
    Collider* receiver = event.receiver.Get();
    if (receiver == nullptr || StateOf(*receiver).world == nullptr)
        return;
    Collider* other = event.other.Get();
    if (event.trigger && other == nullptr)
        return;
    GameObject* targets[3] = {&receiver->GetGameObject(), nullptr, nullptr};
    int targetCount = 1;
    if (Rigidbody* body = event.receiverBody.Get(); body != nullptr && &body->GetGameObject() != targets[0])
        targets[targetCount++] = &body->GetGameObject();
    if (ArticulationBody* link = event.receiverLink.Get(); link != nullptr && &link->GetGameObject() != targets[0])
        targets[targetCount++] = &link->GetGameObject();
    event.collision.articulationBody = event.otherLink.Get();
    event.collision.collider = other;
    event.collision.rigidbody = event.otherBody.Get();
    event.collision.thisCollider = receiver;
    for (ContactPoint& contact : event.collision.contacts)
    {
        contact.thisCollider = receiver;
        contact.otherCollider = other;
    }
    for (int t = 0; t < targetCount; ++t)
    {
        // Gathered before the first callback, so behaviours added or removed by one wait for the next event.
        behaviours.clear();
        BehavioursOf(*targets[t], behaviours);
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
                // Each callback is guarded on its own, so one throwing receiver does not cost the
                // others their delivery.
                switch (event.phase)
                {
                case ContactPhase::Enter:
                    CallbackGuard::Run(*behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(*other); });
                    break;
                case ContactPhase::Stay:
                    CallbackGuard::Run(*behaviour, "OnTriggerStay", [&] { behaviour->OnTriggerStay(*other); });
                    break;
                case ContactPhase::Exit:
                    CallbackGuard::Run(*behaviour, "OnTriggerExit", [&] { behaviour->OnTriggerExit(*other); });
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
                    CallbackGuard::Run(*behaviour, "OnCollisionEnter",
                                       [&] { behaviour->OnCollisionEnter(event.collision); });
                    break;
                case ContactPhase::Stay:
                    CallbackGuard::Run(*behaviour, "OnCollisionStay",
                                       [&] { behaviour->OnCollisionStay(event.collision); });
                    break;
                case ContactPhase::Exit:
                    CallbackGuard::Run(*behaviour, "OnCollisionExit",
                                       [&] { behaviour->OnCollisionExit(event.collision); });
                    break;
                }
            }
        }
    }
}

} // namespace

void PhysicsWorld::Impl::Deliver(std::span<const StepContact> contacts)
{
    std::vector<SideEvent> events = std::move(sideEvents);
    std::vector<std::pair<PairKey, PairState>> current = std::move(nextPairs);
    std::vector<Ref<Behaviour>> behaviours = std::move(deliveryBehaviours);
    current.clear();
    // Events are rewritten in place, so their contact lists keep their capacity.
    size_t eventCount = 0;
    auto nextEvent = [&]() -> SideEvent&
    {
        if (eventCount == events.size())
            events.emplace_back();
        SideEvent& event = events[eventCount++];
        event.collision.relativeVelocity = Vector3(0.0f);
        event.collision.impulse = Vector3(0.0f);
        event.collision.contacts.clear();
        return event;
    };
    auto velocityOf = [](const ColliderState* c)
    {
        if (c->link != nullptr)
            return c->link->velocity;
        return c->body != nullptr ? c->body->stepVelocity : Vector3(0.0f);
    };
    auto linkOf = [](const ColliderState* c) -> ArticulationBody*
    { return c->link != nullptr ? c->link->owner : nullptr; };
    auto bodyOf = [](const ColliderState* c) -> Rigidbody* { return c->body != nullptr ? c->body->owner : nullptr; };
    auto byKey = [](const std::pair<PairKey, PairState>& entry, const PairKey& key) { return entry.first < key; };
    auto findPair = [&](std::vector<std::pair<PairKey, PairState>>& list, const PairKey& key)
    {
        auto at = std::lower_bound(list.begin(), list.end(), key, byKey);
        return at != list.end() && at->first == key ? at : list.end();
    };
    auto makeSides = [&](ContactPhase phase, const StepContact& contact)
    {
        for (int side = 0; side < 2; ++side)
        {
            const ColliderState* self = side == 0 ? contact.a : contact.b;
            const ColliderState* other = side == 0 ? contact.b : contact.a;
            SideEvent& event = nextEvent();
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
                event.collision.contacts.assign(contact.pointsForA.begin(), contact.pointsForA.end());
                if (side == 1)
                    for (ContactPoint& point : event.collision.contacts)
                        point.normal = -point.normal;
            }
        }
    };
    // The step hands its contacts over in key order, one per pair, so `current` comes out sorted.
    for (const StepContact& contact : contacts)
    {
        PairKey key = PairKey::Of(contact.a->id, contact.b->id);
        auto previous = findPair(pairs, key);
        bool stays = previous != pairs.end() && previous->second.trigger == contact.trigger;
        makeSides(stays ? ContactPhase::Stay : ContactPhase::Enter, contact);
        PairState state{Ref<Collider>(contact.a->owner), Ref<Collider>(contact.b->owner), contact.trigger};
        if (!current.empty() && !(current.back().first < key))
        {
            auto at = std::lower_bound(current.begin(), current.end(), key, byKey);
            if (at != current.end() && at->first == key)
                at->second = state;
            else
                current.insert(at, {key, state});
        }
        else
            current.emplace_back(key, state);
    }
    for (auto& [key, pair] : pairs)
    {
        auto now = findPair(current, key);
        if (now != current.end() && now->second.trigger == pair.trigger)
            continue;
        for (int side = 0; side < 2; ++side)
        {
            SideEvent& event = nextEvent();
            event.phase = ContactPhase::Exit;
            event.trigger = pair.trigger;
            event.receiver = side == 0 ? pair.a : pair.b;
            event.other = side == 0 ? pair.b : pair.a;
            event.receiverBody = nullptr;
            event.receiverLink = nullptr;
            event.otherBody = nullptr;
            event.otherLink = nullptr;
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
        }
    }
    std::swap(pairs, current);

    delivering = true;
    for (size_t i = 0; i < eventCount; ++i)
        DeliverSide(events[i], behaviours);
    delivering = false;
    behaviours.clear();
    sideEvents = std::move(events);
    nextPairs = std::move(current);
    deliveryBehaviours = std::move(behaviours);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    std::unique_lock lock(_impl->mutex);
    PairKey key = PairKey::Of(a.GetInstanceID(), b.GetInstanceID());
    // Ragdolls say their ignores again on every change of state; only a change costs anything.
    bool changed = ignore ? _impl->ignoredPairs.insert(key).second : _impl->ignoredPairs.erase(key) != 0;
    if (!changed)
        return;
    for (Collider* collider : {&a, &b})
    {
        ColliderState& state = StateOf(*collider);
        state.ignoredPairs += ignore ? 1 : -1;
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

} // namespace Engine
