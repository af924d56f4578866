/*
 * Moves each buffer through collecting, casting and readable. ScheduleRay appends to the buffer at
 * _idxWrite, ScheduleJob hands that buffer to the worker threads and moves _idxWrite on, and
 * FinalizeInflightIfDone sets its _cast flag, which TryGetHit checks before it reads a record. At
 * most one batch is in flight, so rays queued meanwhile gather in the next buffer. Awake must run
 * before rays are accepted, and Dispose ends the cycle.
 */
#include "GameSystems/RaycastFactory/RaycastFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(RaycastFactory)

RaycastFactory::RaycastFactory() = default;

RaycastFactory::~RaycastFactory()
{
    Dispose();
}

void RaycastFactory::Construct(Velmora::JobManager::UltimateJobManager& ultimateJobManager)
{
    _ultimateJobManager = &ultimateJobManager;
}

void RaycastFactory::Serialize(Engine::Archive& archive)
{
    archive.Field("initialCapacity", initialCapacity);
}

void RaycastFactory::SetQuery(RaycastQuery query)
{
    if (!query)
    {
        Engine::Log::Error("[RaycastFactory] An empty query was refused");
        return;
    }
    // The batch in flight holds its own copy of the old query.
    _query = std::move(query);
}

void RaycastFactory::Awake()
{
    // A second call must not replace lists that handles or running jobs still refer to.
    if (_isCreated)
        return;
    const int capacity = std::max(1, initialCapacity);
    for (int i = 0; i < FrameBufferCount; ++i)
    {
        _cmd[i] = Engine::NativeList<RaycastCommand>(capacity, Engine::Allocator::Persistent);
        _res[i] = Engine::NativeList<RaycastHit>(capacity, Engine::Allocator::Persistent);
        _cast[i] = false;
    }
    _idxWrite = 0;
    _idxInflight = -1;
    _idxRead = -1;
    _hasInflight = false;
    // Set before registering, because ScheduleJob returns an empty handle while this is false.
    _isCreated = true;
    if (auto* manager = _ultimateJobManager.Get())
        manager->Register(*this);
    else
        Engine::Log::Error("[RaycastFactory] No job manager was injected; queued rays are never cast");
}

void RaycastFactory::OnDestroy()
{
    Dispose();
}

ScheduledRaycastHandle RaycastFactory::ScheduleRay(const Engine::Vector3& origin, const Engine::Vector3& direction,
                                                   float distance, int layer, bool hitBackfaces)
{
    if (!_isCreated)
    {
        Engine::Log::Error("[RaycastFactory] ScheduleRay before creation or after disposal ignored");
        return {};
    }
    _cmd[_idxWrite].Add(RaycastCommand{origin, direction, distance, layer, hitBackfaces});
    // One empty record per command keeps both lists the same length, so the job's index and the
    // handle's orderIndex name the same ray. The third ray queued in buffer 2 gets the handle (2,
    // 2).
    _res[_idxWrite].Add(RaycastHit());
    return ScheduledRaycastHandle(_idxWrite, _cmd[_idxWrite].Length() - 1);
}

bool RaycastFactory::TryGetHit(const ScheduledRaycastHandle& handle, RaycastHit& hit)
{
    // Cleared first, so every false return leaves the caller with an empty record.
    hit = RaycastHit();
    if (handle.bufferIndex < 0 || handle.bufferIndex >= FrameBufferCount)
    {
        Engine::Log::Error("[RaycastFactory] TryGetHit: buffer index {} is out of range", handle.bufferIndex);
        return false;
    }
    if (!handle.isValid || !_isCreated)
        return false;
    const int buffer = handle.bufferIndex;
    // A batch may have finished since the last ScheduleJob; noting it here makes its hits readable
    // without waiting for the next pass.
    if (_hasInflight && buffer == _idxInflight)
        FinalizeInflightIfDone();
    // Still collecting, or being cast: its records are not results yet.
    if (!_cast[buffer])
        return false;
    if (handle.orderIndex < 0 || handle.orderIndex >= _res[buffer].Length())
        return false;
    hit = _res[buffer][handle.orderIndex];
    return true;
}

void RaycastFactory::FinalizeInflightIfDone()
{
    if (!_hasInflight || !_inflightHandle.IsCompleted())
        return;
    _inflightHandle.Complete();
    _inflightHandle = Engine::JobHandle();
    _idxRead = _idxInflight;
    _cast[_idxInflight] = true;
    // The commands are no longer needed; the records stay readable.
    _cmd[_idxInflight].SetLength(0);
    _idxInflight = -1;
    _hasInflight = false;
}

Engine::JobHandle RaycastFactory::ScheduleJob()
{
    if (!_isCreated)
        return {};
    // Must come before the check below: a finished batch still counts as in flight until it is
    // noted here, and would hold back the rays now waiting.
    FinalizeInflightIfDone();
    // A batch still running is handed to the job manager again, so the next physics step waits for it.
    if (_hasInflight)
        return _inflightHandle;
    // With nothing queued the buffers do not rotate, so idle passes leave older results readable.
    if (_cmd[_idxWrite].IsEmpty())
        return {};

    _idxInflight = _idxWrite;
    const int count = _cmd[_idxInflight].Length();
    Engine::JobSystem& jobs = GetRuntime().Jobs();
    // Splits the rays about evenly over the workers: 100 rays on 8 workers give 12 per job. The
    // outer max turns 3 / 8 = 0 into 1, the inner one prevents a division by zero workers.
    const int minPerJob = std::max(1, count / std::max(1, jobs.JobWorkerCount()));
    Engine::PhysicsSystem* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>();
    // Jobs see the world as the main thread last synced it: bring moved and new colliders in first.
    if (physics != nullptr && physics->AutoSyncTransforms())
        physics->SyncTransforms();
    RaycastQuery query = _query ? _query : PhysicsRaycastQuery(physics);
    // Each index touches only its own command and record, so the jobs need no lock between them.
    _inflightHandle =
        jobs.ScheduleParallelFor(count, minPerJob,
                                 [commands = _cmd[_idxInflight], results = _res[_idxInflight],
                                  query = std::move(query)](int index) { query(commands[index], results[index]); });
    _hasInflight = true;
    _cast[_idxInflight] = false;

    // Later rays go to another buffer, so the lists in use by the jobs do not grow under them.
    // After buffer 4 the index wraps: (4 + 1) % 5 = 0.
    _idxWrite = (_idxInflight + 1) % FrameBufferCount;
    // Whatever the oldest buffer still held is dropped.
    _cmd[_idxWrite].SetLength(0);
    _res[_idxWrite].SetLength(0);
    _cast[_idxWrite] = false;
    return _inflightHandle;
}

void RaycastFactory::Dispose()
{
    // OnDestroy and the destructor both end here; whichever comes second returns at once.
    if (!_isCreated)
        return;
    _isCreated = false;
    if (auto* manager = _ultimateJobManager.Get())
        manager->Unregister(*this);
    // The jobs read and write these lists, so the batch has to end before the loop below releases
    // them.
    if (_hasInflight)
    {
        _inflightHandle.Complete();
        _inflightHandle = Engine::JobHandle();
        _hasInflight = false;
    }
    for (int i = 0; i < FrameBufferCount; ++i)
    {
        _cmd[i].Dispose();
        _res[i].Dispose();
        _cast[i] = false;
    }
}
