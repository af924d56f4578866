#pragma once
// The one way from the physics sources to what the physics components and worlds keep private:
// the Bullet-side state behind each component, a world's Impl and the joints' step hooks. The
// components befriend this struct, and only engine/physics sources include this header, so game
// code cannot reach Bullet state. Main thread, like the state it hands out (query threads read
// the fields marked for them under the world's shared lock).

#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::Detail
{

struct PhysicsAccess
{
    static ColliderState& State(const Collider& collider) { return *collider._state; }
    static BodyState& State(const Rigidbody& body) { return *body._state; }
    static JointState& State(const Joint& joint) { return *joint._state; }
    static LinkState& State(const ArticulationBody& link) { return *link._state; }
    static PhysicsWorld::Impl& Impl(const PhysicsWorld& world) { return *world._impl; }

    static void ConfigureLimits(const Joint& joint, JointState& state) { joint.ConfigureLimits(state); }
    static void ApplyDrives(const Joint& joint, JointState& state, float dt) { joint.ApplyDrives(state, dt); }
    static bool UsesConstraint(const Joint& joint) { return joint.UsesConstraint(); }
};

inline ColliderState& StateOf(const Collider& collider)
{
    return PhysicsAccess::State(collider);
}
inline BodyState& StateOf(const Rigidbody& body)
{
    return PhysicsAccess::State(body);
}
inline JointState& StateOf(const Joint& joint)
{
    return PhysicsAccess::State(joint);
}
inline LinkState& StateOf(const ArticulationBody& link)
{
    return PhysicsAccess::State(link);
}
inline PhysicsWorld::Impl& ImplOf(const PhysicsWorld& world)
{
    return PhysicsAccess::Impl(world);
}

} // namespace Engine::Detail
