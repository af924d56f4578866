#pragma once
// The runtime's physics: one PhysicsWorld per loaded scene (made when the scene's first
// physics component registers, dropped after the scene unloads), the global settings (gravity,
// layers and their collision matrix, trigger and back-face defaults for queries) and the
// stepping. In SimulationMode::FixedUpdate the frame loop's physics step advances every world
// by the fixed delta; in SimulationMode::Script only Simulate does. Queries here search every
// world (batched queries use them); the static Physics calls search their caller's scene's world.
// Attach one to a runtime before its scenes load:
//   runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(runtime));
// Main thread, except the queries (see PhysicsWorld).

#include "engine/jobs/ReadMostlyMutex.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Runtime.h"

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Engine
{

class PhysicsWorld;
class Scene;
class Collider;

class PhysicsSystem final : public IRuntimeSubsystem
{
public:
    // Loads the layers from content "physics/Layers" (a bad or missing file is logged and the
    // built-in layers are kept) and hooks the physics step.
    explicit PhysicsSystem(Runtime& runtime);
    ~PhysicsSystem() override;

    Runtime& GetRuntime() const { return _runtime; }
    // The world of `scene`, made on first use.
    PhysicsWorld& WorldFor(Scene& scene);
    PhysicsWorld* FindWorld(const Scene& scene) const;

    SimulationMode GetSimulationMode() const { return _mode; }
    void SetSimulationMode(SimulationMode mode) { _mode = mode; }
    // Steps every world once by `dt` (> 0) and delivers contacts. Script mode only: in the
    // other mode it logs an error and does nothing, since the frame loop steps already.
    void Simulate(float dt);
    // Number of steps taken, in either mode.
    uint64_t StepCount() const { return _stepCount; }

    const Vector3& GetGravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity) { _gravity = gravity; }
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    bool QueriesHitBackfaces() const { return _queriesHitBackfaces; }
    void SetQueriesHitBackfaces(bool hit) { _queriesHitBackfaces = hit; }
    // Main-thread queries apply moved transforms first while this is on (the default).
    bool AutoSyncTransforms() const { return _autoSyncTransforms; }
    void SetAutoSyncTransforms(bool sync) { _autoSyncTransforms = sync; }
    void SyncTransforms();

    PhysicsLayers& Layers() { return _layers; }
    const PhysicsLayers& Layers() const { return _layers; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const { return !_layers.Collide(layerA, layerB); }
    // Both colliders must be in the same scene's world; otherwise logged and dropped.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    // Resolves UseGlobal against the trigger default.
    bool HitsTriggers(QueryTriggerInteraction interaction) const
    {
        return interaction == QueryTriggerInteraction::UseGlobal ? _queriesHitTriggers.load()
                                                                 : interaction == QueryTriggerInteraction::Collide;
    }

    // `filter` with its layer default (`defaultLayerMask` when it names none) and its back faces
    // resolved against the global setting now; triggers stay for the world to resolve.
    QueryParameters Resolve(const QueryFilter& filter, int defaultLayerMask) const
    {
        return {filter.layerMask.value_or(defaultLayerMask), filter.triggers,
                filter.backfaces == QueryBackfaceInteraction::UseGlobal
                    ? _queriesHitBackfaces.load()
                    : filter.backfaces == QueryBackfaceInteraction::Hit};
    }
    // Calls `query(world)` with the world of `scene`, holding the world list as the queries below
    // do; does not call it when the scene has no world (none of its components needed one yet).
    template <typename Query> void QuerySceneWorld(const Scene& scene, Query&& query) const
    {
        std::shared_lock lock = LockWorldsForQuery();
        auto it = _worlds.find(&scene);
        if (it != _worlds.end())
            query(static_cast<const PhysicsWorld&>(*it->second));
    }

    // Queries over every world; see PhysicsWorld for their meaning.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryParameters& parameters,
                 RaycastHit* hit) const;
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       const QueryParameters& parameters) const;
    // Raycast for each ray of `rays`, its nearest hit written to the same index of `hits` (the
    // empty record for a miss; `hits` is as long as `rays`). The same answers as one Raycast per
    // ray, for the cost of one world-list and lock round per batch: what batched jobs call.
    void RaycastBatch(std::span<const RaycastRequest> rays, std::span<RaycastHit> hits) const;
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    const QueryParameters& parameters, RaycastHit* hit) const;
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, const QueryParameters& parameters) const;
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const QueryParameters& parameters) const;
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                      const QueryParameters& parameters) const;
    bool CapsuleCast(const Vector3& point0, const Vector3& point1, float radius, const Vector3& direction,
                     float maxDistance, const QueryParameters& parameters, RaycastHit* hit) const;
    std::vector<RaycastHit> CapsuleCastAll(const Vector3& point0, const Vector3& point1, float radius,
                                           const Vector3& direction, float maxDistance,
                                           const QueryParameters& parameters) const;
    std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                          const QueryParameters& parameters) const;

    // The collider with this instance id in any world, or null when there is none: never made,
    // destroyed, or disabled (a disabled collider leaves its world). Main thread only: the
    // pointer is only good until the collider next changes, so look it up when it is needed.
    Collider* FindCollider(int instanceId) const;

private:
    // The world list held for the length of a query: shared off the main thread.
    std::shared_lock<ReadMostlyMutex> LockWorldsForQuery() const;
    void FixedStep();
    // Main thread: visit(world) for each world there is when the walk starts.
    template <typename Visit> void ForEachWorld(Visit&& visit);
    void MoveStrays();
    void MoveStraysOf(PhysicsWorld& world);
    void StepAll(float dt);
    void PruneWorlds();

    Runtime& _runtime;
    std::thread::id _mainThread;
    FrameStepHandle _stepHandle;
    FrameStepHandle _validateHandle;
    std::unordered_map<const Scene*, std::unique_ptr<PhysicsWorld>> _worlds;
    std::vector<PhysicsWorld*> _worldOrder;
    // Guards the world list for query threads; worlds themselves guard their contents.
    mutable ReadMostlyMutex _worldsMutex;
    PhysicsLayers _layers;
    SimulationMode _mode = SimulationMode::FixedUpdate;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    // Read by query threads while the main thread may switch them.
    std::atomic<bool> _queriesHitTriggers{true};
    std::atomic<bool> _queriesHitBackfaces{false};
    std::atomic<bool> _autoSyncTransforms{true};
    uint64_t _stepCount = 0;
};

} // namespace Engine
