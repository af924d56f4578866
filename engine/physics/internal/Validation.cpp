/*
 * Cross-checks the physics world's own registries against each other, against the Bullet world and
 * against the query tree, and returns one message for each mismatch it meets. The order of passes
 * matters: the sets of registered colliders, bodies and links are filled first, the walk over
 * Bullet's objects tests against them and collects what Bullet holds, and the passes over
 * colliders, bodies, joints and links then use both. The query tree comes last and is compared
 * with the same collider set. Nothing is repaired; the findings are only text.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Joint.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_set>

namespace Engine
{

using namespace Detail;

namespace
{
// Builds the label used in messages from the component's type name and its game object's name. It
// follows the component and its game object, so a collider or rigidbody whose life has expired is
// reported without it.
std::string NameOf(const Component& component)
{
    return fmt::format("{} on '{}'", component.GetComponentType().Name, component.GetGameObject().GetName());
}
} // namespace

// Goes on after a mismatch instead of stopping at the first, so one broken link can show up in
// several messages, seen from both of its ends. An empty result means that every check passed.
std::vector<std::string> PhysicsWorld::Validate() const
{
    const Impl& impl = *_impl;
    // Held until return, so the registries can't change between filling the sets and using them,
    // as long as writers take this mutex exclusively. Other shared holders may run meanwhile.
    std::shared_lock lock(impl.mutex);
    std::vector<std::string> problems;
    // The format string is checked against its arguments at compile time, so a wrong placeholder
    // count fails the build rather than the validation run.
    auto problem = [&]<typename... Args>(fmt::format_string<Args...> format, Args&&... args)
    { problems.push_back(fmt::format(format, std::forward<Args>(args)...)); };

    // What is registered, so the pointers Bullet holds are looked up before they are followed.
    std::unordered_set<const ColliderState*> colliders;
    std::unordered_set<const BodyState*> bodies;
    std::unordered_set<const LinkState*> links;
    // insert() returns false in `second` when the pointer is already in the set, which is how a
    // double registration shows.
    for (const ColliderState* collider : impl.colliders)
        if (!colliders.insert(collider).second)
            problem("a collider is registered twice");
    for (const BodyState* body : impl.bodies)
        if (!bodies.insert(body).second)
            problem("a rigidbody is registered twice");
    // This registry lists components while the others list states. The set stores the state,
    // because Bullet's user pointers and the colliders' `link` fields refer to that.
    for (const ArticulationBody* link : impl.articulations)
        if (!links.insert(&StateOf(*link)).second)
            problem("an articulation body is registered twice");

    // Bullet to us: every collision object stands for a registered collider, body or built link.
    std::unordered_set<const btCollisionObject*> inBullet;
    const btCollisionObjectArray& objects = impl.world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        const btCollisionObject* object = objects[i];
        // Recorded whatever its kind, for the later passes that ask whether a component's own
        // object is in the world.
        inBullet.insert(object);
        void* user = object->getUserPointer();
        // The user index tells which type the untyped user pointer has, so it has to be read
        // before any cast.
        switch (object->getUserIndex())
        {
        case ObjectBody:
        {
            const auto* body = static_cast<const BodyState*>(user);
            // Only the address is compared here. The fields are read in the else branch, once the
            // pointer is known to be registered.
            if (!bodies.contains(body))
                problem("Bullet body {} stands for no rigidbody of this world", i);
            else if (body->body.get() != object || !body->inWorld)
                problem("Bullet body {} is not the one {} knows as its own", i, NameOf(*body->owner));
            break;
        }
        case ObjectCollider:
        {
            const auto* collider = static_cast<const ColliderState*>(user);
            if (!colliders.contains(collider))
                problem("Bullet object {} stands for no collider of this world", i);
            else if (collider->object.get() != object)
                problem("Bullet object {} is not the one {} knows as its own", i, NameOf(*collider->owner));
            break;
        }
        case ObjectLink:
        {
            const auto* link = static_cast<const LinkState*>(user);
            // A registered link must own this very collider and also belong to an articulation; a
            // link collider without one is reported.
            if (!links.contains(link))
                problem("Bullet link collider {} stands for no articulation body of this world", i);
            else if (link->collider.get() != object || link->articulation == nullptr)
                problem("Bullet link collider {} is not the one {} knows as its own", i, NameOf(*link->owner));
            break;
        }
        default:
            problem("Bullet object {} has the unknown kind {}", i, object->getUserIndex());
        }
    }

    // Us to Bullet: every registered component is alive, maps back to its state and is in the world.
    for (const ColliderState* collider : impl.colliders)
    {
        // An expired collider can't be named through its owner, so the message uses its id, and
        // the remaining checks are skipped.
        if (collider->life.expired() || collider->owner == nullptr)
        {
            problem("collider {} is registered after it was destroyed", collider->id);
            continue;
        }
        const std::string name = NameOf(*collider->owner);
        if (&StateOf(*collider->owner) != collider || collider->world != this)
            problem("{} is registered with a state or world that is not its own", name);
        // The id stored in the state, the component's instance id and the map entry must all
        // agree. Two colliders with the same id can't both pass, since the map gives back one of
        // them.
        auto byId = impl.collidersById.find(collider->id);
        if (collider->id != collider->owner->GetInstanceID() || byId == impl.collidersById.end() ||
            byId->second != collider)
            problem("{} is not found under its instance id", name);
        if (collider->body != nullptr && collider->link != nullptr)
            problem("{} belongs to a rigidbody and an articulation body at once", name);
        // The set lookup comes first and short-circuits, so an unregistered body's list is never
        // read. A count of 0 means the body forgot the collider, 2 that it lists it twice; only 1
        // passes.
        if (collider->body != nullptr &&
            (!bodies.contains(collider->body) || std::ranges::count(collider->body->colliders, collider) != 1))
            problem("{} names a rigidbody that does not list it once", name);
        if (collider->link != nullptr &&
            (!links.contains(collider->link) || std::ranges::count(collider->link->colliders, collider) != 1))
            problem("{} names an articulation body that does not list it once", name);
        if (collider->object && !inBullet.contains(collider->object.get()))
            problem("{} has a collision object outside the Bullet world", name);
        // A shape needs one of three carriers: the collider's own object, a rigidbody or an
        // articulation link.
        if (collider->btShape && !collider->object && collider->body == nullptr && collider->link == nullptr)
            problem("{} has a shape but nothing in the Bullet world", name);
    }
    // Catches stale map entries, which the loop can't see because it starts from the registered
    // colliders: with 3 colliders and 4 ids, all three lookups may succeed while one entry is left
    // over.
    if (impl.collidersById.size() != impl.colliders.size())
        problem("{} colliders are registered but {} are found by id", impl.colliders.size(), impl.collidersById.size());

    for (const BodyState* body : impl.bodies)
    {
        if (body->life.expired() || body->owner == nullptr)
        {
            problem("a rigidbody is registered after it was destroyed");
            continue;
        }
        const std::string name = NameOf(*body->owner);
        if (&StateOf(*body->owner) != body || body->world != this)
            problem("{} is registered with a state or world that is not its own", name);
        if (!body->body || !body->inWorld || !inBullet.contains(body->body.get()))
            problem("{} is registered but its Bullet body is not in the world", name);
        // The reverse of the collider pass: there each collider had to be in its body's list, here
        // each listed collider has to name this body.
        for (const ColliderState* collider : body->colliders)
            if (!colliders.contains(collider) || collider->body != body)
                problem("{} lists a collider that is not registered or not attached to it", name);
    }

    for (const Joint* joint : impl.joints)
    {
        const JointState& state = StateOf(*joint);
        const std::string name = NameOf(*joint);
        if (state.owner != joint || state.world != this)
            problem("{} is registered with a state or world that is not its own", name);
        if (state.constraint && !state.hasBodies)
            problem("{} has a constraint but holds no bodies", name);
        // `bodyB` may be null, but `bodyA` must always be registered once the joint holds bodies.
        if (state.hasBodies &&
            (!bodies.contains(state.bodyA) || (state.bodyB != nullptr && !bodies.contains(state.bodyB))))
            problem("{} holds a rigidbody that is not registered in this world", name);
    }

    for (const ArticulationBody* link : impl.articulations)
    {
        const LinkState& state = StateOf(*link);
        if (state.owner != link || state.world != this)
            problem("{} is registered with a state or world that is not its own", NameOf(*link));
        if (state.collider && !inBullet.contains(state.collider.get()))
            problem("{} has a link collider outside the Bullet world", NameOf(*link));
        for (const ColliderState* collider : state.colliders)
            if (!colliders.contains(collider) || collider->link != &state)
                problem("{} lists a collider that is not registered or not attached to it", NameOf(*link));
    }
    for (const auto& built : impl.built)
        for (const LinkState* link : built->links)
            if (!links.contains(link) || link->articulation != built.get())
                problem("a built articulation holds a link that is not registered or not its own");
    // Compares totals only; which multibodies Bullet holds is not checked.
    if (impl.world->getNumMultibodies() != static_cast<int>(impl.built.size()))
        problem("Bullet has {} articulations but {} are built", impl.world->getNumMultibodies(), impl.built.size());

    // The query tree: every parent link points back, every leaf is a registered collider's own, and the tree
    // holds exactly the colliders that have a leaf. A broken link here is a node freed while still reachable.
    if (impl.queryTree.m_root != nullptr && impl.queryTree.m_root->parent != nullptr)
        problem("the query tree's root has a parent");
    int leaves = 0;
    std::vector<const btDbvtNode*> stack;
    if (impl.queryTree.m_root != nullptr)
        stack.push_back(impl.queryTree.m_root);
    // The leaf limit ends the walk one past the tree's own count. With `m_leaves` at 4, a fifth
    // leaf makes `leaves` 5, the loop stops, and the comparison below reports the difference.
    while (!stack.empty() && leaves <= impl.queryTree.m_leaves)
    {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        // Must be tested before `data` or `childs` is read, because Bullet's node keeps both in
        // the same union.
        if (node->isleaf())
        {
            ++leaves;
            const auto* collider = static_cast<const ColliderState*>(node->data);
            if (!colliders.contains(collider) || collider->leaf != node)
                problem("a query tree leaf stands for no collider of this world or not for its own");
            continue;
        }
        for (const btDbvtNode* child : node->childs)
        {
            // A child that fails is not pushed, so its subtree stays unvisited and its leaves are
            // missing from the final count too.
            if (child == nullptr || child->parent != node)
                problem("a query tree node's child does not name it as its parent");
            else
                stack.push_back(child);
        }
    }
    const auto withLeaf =
        std::ranges::count_if(impl.colliders, [](const ColliderState* c) { return c->leaf != nullptr; });
    // Three counts must match: leaves reached, leaves the tree claims, and colliders holding one.
    // With 3, 3 and 4, the tree agrees with itself but a collider keeps a leaf that the walk never
    // reached.
    if (leaves != impl.queryTree.m_leaves || leaves != withLeaf)
        problem("the query tree reaches {} leaves, counts {} and {} colliders have one", leaves,
                impl.queryTree.m_leaves, withLeaf);
    return problems;
}

} // namespace Engine
