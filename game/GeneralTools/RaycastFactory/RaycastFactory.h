#pragma once
// Casts rays without blocking: a caller queues a ray and gets a handle at once; all rays queued until the
// next frame pass are cast as one batch on the worker threads in the job manager's rhythm, and the caller
// reads the hit through its handle from the next physics step on. Five frame buffers rotate one step per
// batch, so a result stays readable until the fourth later batch. A read before the ray's batch has
// completed returns false, never a half-written or stale record. One per scene, execution order -1,
// bound by RaycastFactoryInstaller. Main thread only, except the batch.

#include "GeneralTools/RaycastFactory/BatchedQueryRing.h"
#include "GeneralTools/RaycastFactory/RaycastQuery.h"
#include "GeneralTools/RaycastFactory/ScheduledRaycastHandle.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

#include <span>

class RaycastFactory final : public Engine::Behaviour,
                             public Velmora::JobManager::IJobManageable,
                             public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -1;
    static constexpr int FrameBufferCount = BatchedQueryRing<RaycastCommand, RaycastHit>::FrameBufferCount;

    RaycastFactory();
    ~RaycastFactory() override;

    void Construct(Velmora::JobManager::UltimateJobManager& ultimateJobManager);
    // Creation step: allocates the buffers and registers with the job manager.
    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // Queues one ray (direction is used as given, not normalised). Any pass may queue.
    ScheduledRaycastHandle
    ScheduleRay(const Engine::Vector3& origin, const Engine::Vector3& direction, float distance, int layer,
                bool hitBackfaces,
                Engine::QueryTriggerInteraction hitTriggers = Engine::QueryTriggerInteraction::UseGlobal);
    // The ray's record once its batch completed: true with the hit (no collider: a miss). False, with the
    // empty record, for the default handle, a ray whose batch has not completed, or a buffer reused since.
    bool TryGetHit(const ScheduledRaycastHandle& handle, RaycastHit& hit);

    // Queues every ray of `rays` in one call, side by side in one buffer: the handle of the first (the
    // default handle for none, or before creation); ray i's handle has orderIndex + i.
    ScheduledRaycastHandle ScheduleRays(std::span<const RaycastCommand> rays);
    // The records of `count` rays queued together from `first`, read in place (copying a record costs a
    // counted reference per body it names): valid until the buffer comes round again. Empty where TryGetHit
    // would read false for any of them.
    std::span<const RaycastHit> TryGetHits(const ScheduledRaycastHandle& first, int count);

    Engine::JobHandle ScheduleJob() override;
    // Leaves the job manager, waits for a batch in flight and releases the buffers; once.
    void Dispose() override;

    // The ray test each batch runs; the physics system's when none is set.
    void SetQuery(RaycastQuery query);

    int WriteIndex() const { return _ring.WriteIndex(); }
    int InflightIndex() const { return _ring.InflightIndex(); }
    int ReadIndex() const { return _ring.ReadIndex(); }
    bool HasInflight() const { return _ring.HasInflight(); }

    // Initial capacity of each buffer's lists; values below 1 count as 1.
    int32_t initialCapacity = 16;

private:
    // Writes from buffer 0; a completed batch leaves no in-flight index behind.
    BatchedQueryRing<RaycastCommand, RaycastHit> _ring{0, -1, true};
    Engine::Ref<Velmora::JobManager::UltimateJobManager> _ultimateJobManager;
    // Empty: the runtime's physics system.
    RaycastQuery _query;
};
