/*
 * Forwards static physics calls to the PhysicsSystem of the context's runtime. Settings go
 * straight to that system, while spatial queries first resolve their filter into QueryParameters
 * and then run on the world of the context's scene through QuerySceneWorld. System does the lookup
 * and logs when there is none; the call then does nothing or returns an empty result or a fixed
 * default. The ray, sphere and box list queries share their query builders between the vector and
 * the NonAlloc forms, which differ only in where the results end up.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Copies as many entries as fit and drops the rest without a sign. Ten found with room for four
// returns 4, just as exactly four found would, so a full buffer may mean there was more. Elements
// past the returned count keep their old contents.
template <typename T> int CopyOut(const std::vector<T>& found, std::span<T> results)
{
    size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

// Appends what `query(world, parameters, found)` finds in the scene's world, the filter's layers defaulting
// to `defaultLayers`; nothing without a system.
template <typename T, typename Query>
void GatherIn(PhysicsSystem* system, PhysicsContext context, const QueryFilter& filter, int defaultLayers,
              std::vector<T>& found, Query&& query)
{
    // No message is needed here, since System has already logged the missing system.
    if (system == nullptr)
        return;
    const QueryParameters parameters = system->Resolve(filter, defaultLayers);
    // The callback holds references to locals, and callers read `found` as soon as this returns.
    // QuerySceneWorld therefore has to run it before returning, not store it for later.
    system->QuerySceneWorld(context.GetScene(), [&](const PhysicsWorld& world) { query(world, parameters, found); });
}

// The same into a caller's buffer, through a per-thread list that keeps its room, so a caller that queries
// every frame allocates nothing. A world's query runs no outside code while it gathers, so the list is never
// in use twice at once.
template <typename T, typename Query>
int GatherInto(std::span<T> results, PhysicsSystem* system, PhysicsContext context, const QueryFilter& filter,
               int defaultLayers, Query&& query)
{
    // Each combination of result type and query type has its own list, so ray and sphere casts do
    // not share one although both gather RaycastHit.
    thread_local std::vector<T> found;
    // The list still holds the previous call's results and GatherIn only appends. Clearing first
    // also makes the count 0 when there is no system.
    found.clear();
    GatherIn(system, context, filter, defaultLayers, found, query);
    return CopyOut(found, results);
}

// Shared by both Raycast forms. `hit` is null when the caller wants only yes or no, and it is
// passed on to the world as it is. Without a system `hit` is not touched.
bool RaycastIn(PhysicsSystem* system, PhysicsContext context, const Vector3& origin, const Vector3& direction,
               float maxDistance, const QueryFilter& filter, RaycastHit* hit)
{
    if (system == nullptr)
        return false;
    const QueryParameters parameters = system->Resolve(filter, LayerMasks::DefaultRaycastLayers);
    // Starts as false so that the answer is a miss if the callback is not run for this scene.
    bool found = false;
    system->QuerySceneWorld(context.GetScene(), [&](const PhysicsWorld& world)
                            { found = world.Raycast(origin, direction, maxDistance, parameters, hit); });
    return found;
}

// What each scene-wide query below asks of the scene's world, as GatherIn takes it.
auto RaycastAllQuery(const Vector3& origin, const Vector3& direction, float maxDistance)
{
    // The vectors are captured by reference to the caller's objects, which outlive the builder,
    // while maxDistance is a by-value parameter that ends with it and so must be copied. The
    // closure may be used only while the caller's arguments live, which holds when it is passed
    // straight into GatherIn or GatherInto.
    return [&origin, &direction, maxDistance](const PhysicsWorld& world, const QueryParameters& parameters,
                                              std::vector<RaycastHit>& hits)
    { world.RaycastAll(origin, direction, maxDistance, parameters, hits); };
}

auto SphereCastAllQuery(const Vector3& origin, float radius, const Vector3& direction, float maxDistance)
{
    // The radius is copied for the same reason as maxDistance; capturing it by reference would
    // leave it dangling once the builder returns.
    return [&origin, &direction, radius, maxDistance](const PhysicsWorld& world, const QueryParameters& parameters,
                                                      std::vector<RaycastHit>& hits)
    { world.SphereCastAll(origin, radius, direction, maxDistance, parameters, hits); };
}

auto OverlapSphereQuery(const Vector3& center, float radius)
{
    return [&center, radius](const PhysicsWorld& world, const QueryParameters& parameters,
                             std::vector<Collider*>& found) { world.OverlapSphere(center, radius, parameters, found); };
}

auto OverlapBoxQuery(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation)
{
    // All three parameters are references to the caller's objects, so nothing needs copying here.
    return [&center, &halfExtents, &orientation](const PhysicsWorld& world, const QueryParameters& parameters,
                                                 std::vector<Collider*>& found)
    { world.OverlapBox(center, halfExtents, orientation, parameters, found); };
}
} // namespace

// `call` serves only the log message. The message is written on each call, so a query made every
// frame without a system logs every frame. Callers must test the result for null.
PhysicsSystem* Physics::System(PhysicsContext context, const char* call)
{
    PhysicsSystem* system = context.GetScene().GetRuntime().GetSubsystem<PhysicsSystem>();
    if (system == nullptr)
        Log::Error("[Physics] {} called in a runtime without a PhysicsSystem", call);
    return system;
}

void Physics::SetSimulationMode(PhysicsContext context, SimulationMode mode)
{
    if (PhysicsSystem* system = System(context, "SetSimulationMode"))
        system->SetSimulationMode(mode);
}

SimulationMode Physics::GetSimulationMode(PhysicsContext context)
{
    PhysicsSystem* system = System(context, "GetSimulationMode");
    // Without a system the answer is FixedUpdate, so this value alone does not show that a system
    // exists.
    return system != nullptr ? system->GetSimulationMode() : SimulationMode::FixedUpdate;
}

void Physics::Simulate(PhysicsContext context, float dt)
{
    // Neither the simulation mode nor dt is checked at this level; both are left to the system.
    if (PhysicsSystem* system = System(context, "Simulate"))
        system->Simulate(dt);
}

void Physics::SyncTransforms(PhysicsContext context)
{
    if (PhysicsSystem* system = System(context, "SyncTransforms"))
        system->SyncTransforms();
}

Vector3 Physics::GetGravity(PhysicsContext context)
{
    PhysicsSystem* system = System(context, "GetGravity");
    // The fallback is ordinary downward gravity, not zero, so callers that compute with it still
    // get a usable vector.
    return system != nullptr ? system->GetGravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(PhysicsContext context, const Vector3& gravity)
{
    if (PhysicsSystem* system = System(context, "SetGravity"))
        system->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers(PhysicsContext context)
{
    PhysicsSystem* system = System(context, "QueriesHitTriggers");
    // Without a system this answers true, and the short circuit keeps the null pointer from being
    // used. QueriesHitBackfaces falls back to false instead.
    return system == nullptr || system->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(PhysicsContext context, bool hit)
{
    if (PhysicsSystem* system = System(context, "SetQueriesHitTriggers"))
        system->SetQueriesHitTriggers(hit);
}

bool Physics::QueriesHitBackfaces(PhysicsContext context)
{
    PhysicsSystem* system = System(context, "QueriesHitBackfaces");
    return system != nullptr && system->QueriesHitBackfaces();
}

void Physics::SetQueriesHitBackfaces(PhysicsContext context, bool hit)
{
    if (PhysicsSystem* system = System(context, "SetQueriesHitBackfaces"))
        system->SetQueriesHitBackfaces(hit);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    // The collider converts to a PhysicsContext, so the system comes from the runtime of `a`
    // alone. `b` is expected to belong to the same runtime.
    if (PhysicsSystem* system = System(a, "IgnoreCollision"))
        system->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b)
{
    PhysicsSystem* system = System(a, "GetIgnoreCollision");
    // Without a system the pair is reported as not ignored.
    return system != nullptr && system->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(PhysicsContext context, int layerA, int layerB, bool ignore)
{
    if (PhysicsSystem* system = System(context, "IgnoreLayerCollision"))
        system->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(PhysicsContext context, int layerA, int layerB)
{
    PhysicsSystem* system = System(context, "GetIgnoreLayerCollision");
    return system != nullptr && system->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(PhysicsContext context, const Vector3& origin, const Vector3& direction, float maxDistance,
                      const QueryFilter& filter)
{
    return RaycastIn(System(context, "Raycast"), context, origin, direction, maxDistance, filter, nullptr);
}

bool Physics::Raycast(PhysicsContext context, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, const QueryFilter& filter)
{
    return RaycastIn(System(context, "Raycast"), context, origin, direction, maxDistance, filter, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(PhysicsContext context, const Vector3& origin, const Vector3& direction,
                                            float maxDistance, const QueryFilter& filter)
{
    std::vector<RaycastHit> hits;
    // The order of the hits is whatever the world's RaycastAll produces; nothing sorts them here.
    GatherIn(System(context, "RaycastAll"), context, filter, DefaultRaycastLayers, hits,
             RaycastAllQuery(origin, direction, maxDistance));
    return hits;
}

int Physics::RaycastNonAlloc(PhysicsContext context, const Vector3& origin, const Vector3& direction,
                             std::span<RaycastHit> results, float maxDistance, const QueryFilter& filter)
{
    return GatherInto(results, System(context, "RaycastAll"), context, filter, DefaultRaycastLayers,
                      RaycastAllQuery(origin, direction, maxDistance));
}

bool Physics::Linecast(PhysicsContext context, const Vector3& start, const Vector3& end, const QueryFilter& filter)
{
    // The hit is thrown away; it exists only so that both forms run through the same code.
    RaycastHit hit;
    return Linecast(context, start, end, hit, filter);
}

bool Physics::Linecast(PhysicsContext context, const Vector3& start, const Vector3& end, RaycastHit& hit,
                       const QueryFilter& filter)
{
    Vector3 delta = end - start;
    // The direction is passed with its full length, not normalised, and the reach is given
    // separately. From (0,0,0) to (0,3,4) the length is 5, so maxDistance is 5. This needs the
    // world to measure maxDistance in units of length: taken as a multiple of the direction, the
    // ray would reach 25. Equal points give a zero direction and a reach of 0.
    return Raycast(context, start, delta, hit, Magnitude(delta), filter);
}

bool Physics::SphereCast(PhysicsContext context, const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, const QueryFilter& filter)
{
    PhysicsSystem* system = System(context, "SphereCast");
    if (system == nullptr)
        return false;
    // Follows the same steps as RaycastIn: resolve the filter, then ask the scene's world. Without
    // a system the function has already returned, leaving `hit` as the caller passed it.
    const QueryParameters parameters = system->Resolve(filter, DefaultRaycastLayers);
    bool found = false;
    system->QuerySceneWorld(context.GetScene(), [&](const PhysicsWorld& world)
                            { found = world.SphereCast(origin, radius, direction, maxDistance, parameters, &hit); });
    return found;
}

std::vector<RaycastHit> Physics::SphereCastAll(PhysicsContext context, const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance, const QueryFilter& filter)
{
    std::vector<RaycastHit> hits;
    GatherIn(System(context, "SphereCastAll"), context, filter, DefaultRaycastLayers, hits,
             SphereCastAllQuery(origin, radius, direction, maxDistance));
    return hits;
}

int Physics::SphereCastNonAlloc(PhysicsContext context, const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, const QueryFilter& filter)
{
    return GatherInto(results, System(context, "SphereCastAll"), context, filter, DefaultRaycastLayers,
                      SphereCastAllQuery(origin, radius, direction, maxDistance));
}

std::vector<Collider*> Physics::OverlapSphere(PhysicsContext context, const Vector3& center, float radius,
                                              const QueryFilter& filter)
{
    std::vector<Collider*> found;
    // With no mask in the filter, overlaps consider AllLayers, whereas the casts fall back to
    // DefaultRaycastLayers.
    GatherIn(System(context, "OverlapSphere"), context, filter, AllLayers, found, OverlapSphereQuery(center, radius));
    return found;
}

int Physics::OverlapSphereNonAlloc(PhysicsContext context, const Vector3& center, float radius,
                                   std::span<Collider*> results, const QueryFilter& filter)
{
    return GatherInto(results, System(context, "OverlapSphere"), context, filter, AllLayers,
                      OverlapSphereQuery(center, radius));
}

std::vector<Collider*> Physics::OverlapBox(PhysicsContext context, const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, const QueryFilter& filter)
{
    std::vector<Collider*> found;
    GatherIn(System(context, "OverlapBox"), context, filter, AllLayers, found,
             OverlapBoxQuery(center, halfExtents, orientation));
    return found;
}

int Physics::OverlapBoxNonAlloc(PhysicsContext context, const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation, const QueryFilter& filter)
{
    // The closure refers to center, halfExtents and orientation, which stay alive until this whole
    // expression has finished.
    return GatherInto(results, System(context, "OverlapBox"), context, filter, AllLayers,
                      OverlapBoxQuery(center, halfExtents, orientation));
}

bool Physics::CheckSphere(PhysicsContext context, const Vector3& center, float radius, const QueryFilter& filter)
{
    QueryFilter check = filter;
    // The mask has to be filled in before the call, because OverlapSphere would widen a missing
    // one to AllLayers. Only an absent mask is replaced: an explicit 0 stays 0. The work is done
    // on a copy, as the caller's filter is const.
    check.layerMask = filter.layerMask.value_or(DefaultRaycastLayers);
    return !OverlapSphere(context, center, radius, check).empty();
}

bool Physics::CheckBox(PhysicsContext context, const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& orientation, const QueryFilter& filter)
{
    QueryFilter check = filter;
    check.layerMask = filter.layerMask.value_or(DefaultRaycastLayers);
    // Gathers the full list only to see whether it is empty, so a check costs as much as the
    // overlap itself.
    return !OverlapBox(context, center, halfExtents, orientation, check).empty();
}

bool Physics::CapsuleCast(PhysicsContext context, const Vector3& point0, const Vector3& point1, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, const QueryFilter& filter)
{
    std::vector<RaycastHit> hits = CapsuleCastAll(context, point0, point1, radius, direction, maxDistance, filter);
    if (hits.empty())
        return false;
    // The first entry stands for the whole cast, so this is the nearest hit only as long as the
    // world's CapsuleCastAll lists hits by distance. Anyone changing that order must change this
    // too. On a miss `hit` keeps its old value.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::CapsuleCastAll(PhysicsContext context, const Vector3& point0, const Vector3& point1,
                                                float radius, const Vector3& direction, float maxDistance,
                                                const QueryFilter& filter)
{
    std::vector<RaycastHit> hits;
    if (PhysicsSystem* system = System(context, "CapsuleCastAll"))
    {
        const QueryParameters parameters = system->Resolve(filter, DefaultRaycastLayers);
        // The query is written in place, not through a builder, because the capsule queries have
        // no NonAlloc form to share it with. Hits are appended to the local list by reference.
        system->QuerySceneWorld(
            context.GetScene(), [&](const PhysicsWorld& world)
            { world.CapsuleCastAll(point0, point1, radius, direction, maxDistance, parameters, hits); });
    }
    return hits;
}

std::vector<Collider*> Physics::OverlapCapsule(PhysicsContext context, const Vector3& point0, const Vector3& point1,
                                               float radius, const QueryFilter& filter)
{
    std::vector<Collider*> found;
    if (PhysicsSystem* system = System(context, "OverlapCapsule"))
    {
        // Defaults to AllLayers like the other overlaps, which is why CheckCapsule sets its own
        // mask first.
        const QueryParameters parameters = system->Resolve(filter, AllLayers);
        system->QuerySceneWorld(context.GetScene(), [&](const PhysicsWorld& world)
                                { world.OverlapCapsule(point0, point1, radius, parameters, found); });
    }
    return found;
}

bool Physics::CheckCapsule(PhysicsContext context, const Vector3& point0, const Vector3& point1, float radius,
                           const QueryFilter& filter)
{
    QueryFilter check = filter;
    // Keeps the three checks alike: a filter without a mask tests the raycast layers, not every
    // layer as OverlapCapsule would.
    check.layerMask = filter.layerMask.value_or(DefaultRaycastLayers);
    return !OverlapCapsule(context, point0, point1, radius, check).empty();
}

Collider* Physics::FindColliderByInstanceId(PhysicsContext context, int instanceId)
{
    PhysicsSystem* system = System(context, "FindColliderByInstanceId");
    // The context's scene serves only to reach the runtime. The id is looked up through the system
    // itself, not through QuerySceneWorld as the spatial queries are. Callers must handle null,
    // which is also the answer without a system.
    return system != nullptr ? system->FindCollider(instanceId) : nullptr;
}

} // namespace Engine
