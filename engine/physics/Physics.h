#pragma once
// The game's entry to physics: static calls that name their caller's scene through a
// PhysicsContext (`*this` from a component). Queries search that scene's world only; settings,
// layers and stepping belong to the scene's runtime's PhysicsSystem. Every query takes a
// QueryFilter whose default, QueryFilter{}, asks for every layer but "Ignore Raycast" (casts and
// checks) or every layer (overlaps), and for the global trigger and back-face settings. Calls
// in a runtime without a PhysicsSystem log an error and report nothing. Queries may be called
// from jobs between physics steps (see PhysicsWorld); everything else is main thread.

#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsContext.h"
#include "engine/physics/PhysicsTypes.h"

#include <span>
#include <vector>

namespace Engine
{

class Collider;
class PhysicsSystem;

class Physics
{
public:
    static constexpr int DefaultRaycastLayers = LayerMasks::DefaultRaycastLayers;
    static constexpr int AllLayers = LayerMasks::AllLayers;

    static void SetSimulationMode(PhysicsContext context, SimulationMode mode);
    static SimulationMode GetSimulationMode(PhysicsContext context);
    // Script mode only: steps every scene's world of the runtime by `dt` seconds.
    static void Simulate(PhysicsContext context, float dt);
    // Applies moved transforms to every scene's world of the runtime.
    static void SyncTransforms(PhysicsContext context);

    static Vector3 GetGravity(PhysicsContext context);
    static void SetGravity(PhysicsContext context, const Vector3& gravity);
    static bool QueriesHitTriggers(PhysicsContext context);
    static void SetQueriesHitTriggers(PhysicsContext context, bool hit);
    static bool QueriesHitBackfaces(PhysicsContext context);
    static void SetQueriesHitBackfaces(PhysicsContext context, bool hit);

    // The colliders name their own runtime.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void IgnoreLayerCollision(PhysicsContext context, int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(PhysicsContext context, int layerA, int layerB);

    static bool Raycast(PhysicsContext context, const Vector3& origin, const Vector3& direction,
                        float maxDistance = PhysicsInfinity, const QueryFilter& filter = {});
    static bool Raycast(PhysicsContext context, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = PhysicsInfinity, const QueryFilter& filter = {});
    static std::vector<RaycastHit> RaycastAll(PhysicsContext context, const Vector3& origin, const Vector3& direction,
                                              float maxDistance = PhysicsInfinity, const QueryFilter& filter = {});
    // Fills `results` nearest first; returns how many were written.
    static int RaycastNonAlloc(PhysicsContext context, const Vector3& origin, const Vector3& direction,
                               std::span<RaycastHit> results, float maxDistance = PhysicsInfinity,
                               const QueryFilter& filter = {});
    static bool Linecast(PhysicsContext context, const Vector3& start, const Vector3& end,
                         const QueryFilter& filter = {});
    static bool Linecast(PhysicsContext context, const Vector3& start, const Vector3& end, RaycastHit& hit,
                         const QueryFilter& filter = {});

    // A sphere moved along a direction. A sphere already touching a collider at its start
    // reports it at distance 0 with the normal against the direction, so a cast of length 0
    // lists what overlaps the sphere.
    static bool SphereCast(PhysicsContext context, const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = PhysicsInfinity, const QueryFilter& filter = {});
    static std::vector<RaycastHit> SphereCastAll(PhysicsContext context, const Vector3& origin, float radius,
                                                 const Vector3& direction, float maxDistance = PhysicsInfinity,
                                                 const QueryFilter& filter = {});
    static int SphereCastNonAlloc(PhysicsContext context, const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = PhysicsInfinity,
                                  const QueryFilter& filter = {});

    static std::vector<Collider*> OverlapSphere(PhysicsContext context, const Vector3& center, float radius,
                                                const QueryFilter& filter = {});
    static int OverlapSphereNonAlloc(PhysicsContext context, const Vector3& center, float radius,
                                     std::span<Collider*> results, const QueryFilter& filter = {});
    static std::vector<Collider*> OverlapBox(PhysicsContext context, const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternions::Identity,
                                             const QueryFilter& filter = {});
    static int OverlapBoxNonAlloc(PhysicsContext context, const Vector3& center, const Vector3& halfExtents,
                                  std::span<Collider*> results, const Quaternion& orientation = Quaternions::Identity,
                                  const QueryFilter& filter = {});
    // A capsule around the segment point0-point1 moved along a direction, with SphereCast's
    // start rule (a cast of length 0 lists what overlaps the capsule).
    static bool CapsuleCast(PhysicsContext context, const Vector3& point0, const Vector3& point1, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = PhysicsInfinity,
                            const QueryFilter& filter = {});
    static std::vector<RaycastHit> CapsuleCastAll(PhysicsContext context, const Vector3& point0, const Vector3& point1,
                                                  float radius, const Vector3& direction,
                                                  float maxDistance = PhysicsInfinity, const QueryFilter& filter = {});
    static std::vector<Collider*> OverlapCapsule(PhysicsContext context, const Vector3& point0, const Vector3& point1,
                                                 float radius, const QueryFilter& filter = {});
    // Checks are overlaps whose layer default is the casts' (every layer but "Ignore Raycast").
    static bool CheckCapsule(PhysicsContext context, const Vector3& point0, const Vector3& point1, float radius,
                             const QueryFilter& filter = {});
    static bool CheckSphere(PhysicsContext context, const Vector3& center, float radius,
                            const QueryFilter& filter = {});
    static bool CheckBox(PhysicsContext context, const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternions::Identity, const QueryFilter& filter = {});

    // The live, enabled collider with this instance id in any scene of the runtime (batched
    // queries, which hand the ids out, search them all), or null. Main thread only.
    static Collider* FindColliderByInstanceId(PhysicsContext context, int instanceId);

private:
    static PhysicsSystem* System(PhysicsContext context, const char* call);
};

} // namespace Engine
