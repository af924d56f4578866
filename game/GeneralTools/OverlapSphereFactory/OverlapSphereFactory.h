#pragma once
// Finds the colliders overlapping spheres without blocking: a caller queues a sphere and gets a handle at
// once; all spheres queued until the next frame pass are tested as one batch on the worker threads in the
// job manager's rhythm, and the caller reads the colliders found from the next physics step on. Each sphere
// owns a block of hitsPerOverlap records, ended by the first id 0 when fewer were found. Five frame buffers
// rotate one step per batch. A read before the sphere's batch has completed returns false, never records of
// an earlier query. One per scene, execution order -1, bound by OverlapSphereFactoryInstaller.
// Main thread only, except the batch.

#include "GeneralTools/OverlapSphereFactory/OverlapSphereQuery.h"
#include "GeneralTools/OverlapSphereFactory/ScheduledOverlapSphereHandle.h"
#include "GeneralTools/RaycastFactory/BatchedQueryRing.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

#include <span>

class OverlapSphereFactory final : public Engine::Behaviour,
                                   public Velmora::JobManager::IJobManageable,
                                   public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -1;
    static constexpr int FrameBufferCount = BatchedQueryRing<OverlapSphereCommand, ColliderHit>::FrameBufferCount;

    OverlapSphereFactory();
    ~OverlapSphereFactory() override;

    void Construct(Velmora::JobManager::UltimateJobManager& jobManager);
    // Creation step: allocates the buffers and registers with the job manager.
    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    int HitsPerOverlap() const { return hitsPerOverlap; }

    // Queues one sphere. Any pass may queue.
    ScheduledOverlapSphereHandle ScheduleOverlap(const Engine::Vector3& position, float radius, int layer);
    // The sphere's hitsPerOverlap records once its batch completed; the view stays valid until the buffer is
    // reused. False, with an empty view, for the default handle, a sphere whose batch has not completed, or a
    // buffer reused since.
    bool GetHits(const ScheduledOverlapSphereHandle& scheduleHandle, std::span<const ColliderHit>& result);

    Engine::JobHandle ScheduleJob() override;
    // Waits for a batch in flight, releases the buffers and leaves the job manager; once.
    void Dispose() override;

    // The overlap test each batch runs; the physics system's when none is set.
    void SetQuery(OverlapSphereQuery query);

    int WriteIndex() const { return _ring.WriteIndex(); }
    int InflightIndex() const { return _ring.InflightIndex(); }
    bool HasInflight() const { return _ring.HasInflight(); }

    // Records reserved per sphere, and the most colliders reported for it.
    int32_t hitsPerOverlap = 5;
    // Initial capacity of each buffer's lists; values below 1 count as 1.
    int32_t initialCapacity = 16;

private:
    // Writes from buffer 1, with buffer 0 as the in-flight one until the first batch; a completed batch
    // keeps its in-flight index.
    BatchedQueryRing<OverlapSphereCommand, ColliderHit> _ring{1, 0, false};
    // hitsPerOverlap as the buffers were laid out at creation.
    int _hits = 5;
    Engine::Ref<Velmora::JobManager::UltimateJobManager> _jobManager;
    // Empty: the runtime's physics system.
    OverlapSphereQuery _query;
    // What the batch in flight reads; set only while none is.
    struct Batch
    {
        Engine::NativeList<OverlapSphereCommand> commands;
        Engine::NativeList<ColliderHit> records;
        OverlapSphereQuery query;
        int hits = 0;
    };
    Batch _batch;
};
