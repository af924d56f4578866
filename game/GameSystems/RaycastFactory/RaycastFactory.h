#pragma once
// Casts rays without blocking: a caller queues a ray and gets a handle at once; all rays queued until the
// next frame pass are cast as one batch on the worker threads in the job manager's rhythm, and the caller
// reads the hit through its handle from the next physics step on. Five frame buffers rotate one step per
// batch, so a result stays readable until the fourth later batch. A read before the ray's batch has
// completed returns false, never a half-written or stale record. One per scene, execution order -1,
// bound by RaycastFactoryInstaller. Main thread only, except the batch.

#include "GameSystems/RaycastFactory/RaycastQuery.h"
#include "GameSystems/RaycastFactory/ScheduledRaycastHandle.h"
#include "GameSystems/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"
#include "engine/jobs/NativeList.h"

class RaycastFactory final : public Engine::Behaviour,
                             public Velmora::JobManager::IJobManageable,
                             public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -1;
    static constexpr int FrameBufferCount = 5;

    RaycastFactory();
    ~RaycastFactory() override;

    void Construct(Velmora::JobManager::UltimateJobManager& ultimateJobManager);
    // Creation step: allocates the buffers and registers with the job manager.
    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // Queues one ray (direction is used as given, not normalised). Any pass may queue.
    ScheduledRaycastHandle ScheduleRay(const Engine::Vector3& origin, const Engine::Vector3& direction, float distance,
                                       int layer, bool hitBackfaces);
    // The ray's record once its batch completed: true with the hit (no collider: a miss). False, with the
    // empty record, for the default handle, a ray whose batch has not completed, or a buffer reused since.
    bool TryGetHit(const ScheduledRaycastHandle& handle, RaycastHit& hit);

    Engine::JobHandle ScheduleJob() override;
    // Leaves the job manager, waits for a batch in flight and releases the buffers; once.
    void Dispose() override;

    // The ray test each batch runs; the physics system's when none is set.
    void SetQuery(RaycastQuery query);

    int WriteIndex() const { return _idxWrite; }
    int InflightIndex() const { return _idxInflight; }
    int ReadIndex() const { return _idxRead; }
    bool HasInflight() const { return _hasInflight; }

    // Initial capacity of each buffer's lists; values below 1 count as 1.
    int32_t initialCapacity = 16;

private:
    // Takes note of a batch that has finished, without waiting for one that has not.
    void FinalizeInflightIfDone();

    Engine::NativeList<RaycastCommand> _cmd[FrameBufferCount];
    Engine::NativeList<RaycastHit> _res[FrameBufferCount];
    // True once the buffer's batch has completed; false while it collects or is cast.
    bool _cast[FrameBufferCount] = {};
    int _idxWrite = 0;
    int _idxInflight = -1;
    int _idxRead = -1;
    Engine::JobHandle _inflightHandle;
    bool _hasInflight = false;
    bool _isCreated = false;
    Engine::Ref<Velmora::JobManager::UltimateJobManager> _ultimateJobManager;
    // Empty: the runtime's physics system.
    RaycastQuery _query;
};
