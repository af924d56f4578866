#pragma once
// The game's entry to physics without a handle: static calls on the current PhysicsSystem
// (the runtime's). Layer masks pick layers by bit; queries default to every layer but
// "Ignore Raycast", to the global trigger setting and to the global back-face setting.
// Calls without a PhysicsSystem log an error and report nothing. Queries may be called from
// jobs between physics steps (see PhysicsWorld); everything else is main thread.

#include "engine/math/Quaternion.h"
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

    static void SetSimulationMode(SimulationMode mode);
    static SimulationMode GetSimulationMode();
    // Script mode only: steps every scene's world by `dt` seconds.
    static void Simulate(float dt);
    static void SyncTransforms();

    static Vector3 GetGravity();
    static void SetGravity(const Vector3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool QueriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);

    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = PhysicsInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = PhysicsInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Explicit parameters, for batched queries (per-query back faces).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                        const QueryParameters& parameters);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = PhysicsInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills `results` nearest first; returns how many were written.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = PhysicsInfinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere moved along a direction. A sphere already touching a collider at its start
    // reports it at distance 0 with the normal against the direction, so a cast of length 0
    // lists what overlaps the sphere.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = PhysicsInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = PhysicsInfinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = PhysicsInfinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternions::Identity,
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternions::Identity, int layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A capsule around the segment point0-point1 moved along a direction, with SphereCast's
    // start rule (a cast of length 0 lists what overlaps the capsule).
    static bool CapsuleCast(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = PhysicsInfinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius,
                                                  const Vector3& direction, float maxDistance = PhysicsInfinity,
                                                  int layerMask = DefaultRaycastLayers,
                                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& point0, const Vector3& point1, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternions::Identity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The live, enabled collider with this instance id (as handed out by batched queries), or
    // null. Main thread only.
    static Collider* FindColliderByInstanceId(int instanceId);

private:
    static PhysicsSystem* System(const char* call);
    static QueryParameters Parameters(int layerMask, QueryTriggerInteraction triggers);
};

} // namespace Engine
