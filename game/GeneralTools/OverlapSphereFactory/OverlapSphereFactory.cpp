#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(OverlapSphereFactory)

OverlapSphereFactory::OverlapSphereFactory() = default;

OverlapSphereFactory::~OverlapSphereFactory()
{
    Dispose();
}

void OverlapSphereFactory::Construct(Velmora::JobManager::UltimateJobManager& jobManager)
{
    _jobManager = &jobManager;
}

void OverlapSphereFactory::Serialize(Engine::Archive& archive)
{
    archive.Field("hitsPerOverlap", hitsPerOverlap);
    archive.Field("initialCapacity", initialCapacity);
}

void OverlapSphereFactory::SetQuery(OverlapSphereQuery query)
{
    if (!query)
    {
        Engine::Log::Error("[OverlapSphereFactory] An empty query was refused");
        return;
    }
    _query = std::move(query);
}

void OverlapSphereFactory::Awake()
{
    if (_isCreated)
        return;
    if (hitsPerOverlap < 1)
    {
        Engine::Log::Error("[OverlapSphereFactory] hitsPerOverlap {} is below 1; 1 is used", hitsPerOverlap);
        hitsPerOverlap = 1;
    }
    _hits = hitsPerOverlap;
    const int capacity = std::max(1, initialCapacity);
    for (int i = 0; i < FrameBufferCount; ++i)
    {
        _cmd[i] = Engine::NativeList<OverlapSphereCommand>(capacity, Engine::Allocator::Persistent);
        _res[i] = Engine::NativeList<ColliderHit>(capacity, Engine::Allocator::Persistent);
        _tested[i] = false;
    }
    _hasInflight = false;
    _idxWrite = 1;
    _idxInflight = 0;
    _isCreated = true;
    if (auto* manager = _jobManager.Get())
        manager->Register(*this);
    else
        Engine::Log::Error("[OverlapSphereFactory] No job manager was injected; queued spheres are never tested");
}

void OverlapSphereFactory::OnDestroy()
{
    Dispose();
}

ScheduledOverlapSphereHandle OverlapSphereFactory::ScheduleOverlap(const Engine::Vector3& position, float radius,
                                                                   int layer)
{
    if (!_isCreated)
    {
        Engine::Log::Error("[OverlapSphereFactory] ScheduleOverlap before creation or after disposal ignored");
        return {};
    }
    auto& commands = _cmd[_idxWrite];
    auto& records = _res[_idxWrite];
    commands.Add(OverlapSphereCommand{position, radius, layer});
    const int needed = _hits * commands.Length();
    if (records.Length() < needed)
    {
        const int from = records.Length();
        records.SetLength(needed);
        // Reused storage may still hold an earlier query's ids: an uncleared block would report them as found.
        for (int i = from; i < needed; ++i)
            records[i] = ColliderHit();
    }
    return ScheduledOverlapSphereHandle(_idxWrite, commands.Length() - 1);
}

bool OverlapSphereFactory::GetHits(const ScheduledOverlapSphereHandle& scheduleHandle,
                                   std::span<const ColliderHit>& result)
{
    result = {};
    if (scheduleHandle.bufferIndex < 0 || scheduleHandle.bufferIndex >= FrameBufferCount)
    {
        Engine::Log::Error("[OverlapSphereFactory] GetHits: buffer index {} is out of range",
                           scheduleHandle.bufferIndex);
        return false;
    }
    if (!scheduleHandle.isValid || !_isCreated)
        return false;
    const int buffer = scheduleHandle.bufferIndex;
    if (_hasInflight && buffer == _idxInflight)
        FinalizeInflightIfDone();
    // Still collecting, or being tested: its records are not results yet.
    if (!_tested[buffer])
        return false;
    const int length = _res[buffer].Length();
    if (scheduleHandle.orderIndex < 0 || scheduleHandle.orderIndex >= length)
        return false;
    const int start = scheduleHandle.orderIndex * _hits;
    if (start + _hits > length)
        return false;
    result = std::span<const ColliderHit>(
        _res[buffer].AsSpan().subspan(static_cast<size_t>(start), static_cast<size_t>(_hits)));
    return true;
}

void OverlapSphereFactory::FinalizeInflightIfDone()
{
    if (!_hasInflight || !_inflightHandle.IsCompleted())
        return;
    _inflightHandle.Complete();
    _inflightHandle = Engine::JobHandle();
    _tested[_idxInflight] = true;
    // The commands are no longer needed; the records stay readable.
    _cmd[_idxInflight].SetLength(0);
    _hasInflight = false;
}

Engine::JobHandle OverlapSphereFactory::ScheduleJob()
{
    if (!_isCreated)
        return {};
    FinalizeInflightIfDone();
    // A batch still running is handed to the job manager again, so the next physics step waits for it.
    if (_hasInflight)
        return _inflightHandle;
    if (_cmd[_idxWrite].IsEmpty())
        return {};

    _idxInflight = _idxWrite;
    const int count = _cmd[_idxInflight].Length();
    Engine::JobSystem& jobs = GetRuntime().Jobs();
    const int minPerJob = std::max(1, count / std::max(1, jobs.JobWorkerCount()));
    const int hits = _hits;
    Engine::PhysicsSystem* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>();
    // Jobs see the world as the main thread last synced it: bring moved and new colliders in first.
    if (physics != nullptr && physics->AutoSyncTransforms())
        physics->SyncTransforms();
    OverlapSphereQuery query = _query ? _query : PhysicsOverlapSphereQuery(physics);
    _inflightHandle = jobs.ScheduleParallelFor(
        count, minPerJob,
        [commands = _cmd[_idxInflight], records = _res[_idxInflight], query = std::move(query), hits](int index)
        {
            const std::span<ColliderHit> block = records.AsSpan().subspan(
                static_cast<size_t>(index) * static_cast<size_t>(hits), static_cast<size_t>(hits));
            const int found = std::clamp(query(commands[index], block), 0, hits);
            // The first id 0 ends the list.
            for (int i = found; i < hits; ++i)
                block[static_cast<size_t>(i)] = ColliderHit();
        });
    _hasInflight = true;
    _tested[_idxInflight] = false;

    _idxWrite = (_idxInflight + 1) % FrameBufferCount;
    _cmd[_idxWrite].SetLength(0);
    _res[_idxWrite].SetLength(0);
    _tested[_idxWrite] = false;
    return _inflightHandle;
}

void OverlapSphereFactory::Dispose()
{
    if (!_isCreated)
        return;
    _isCreated = false;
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
        _tested[i] = false;
    }
    if (auto* manager = _jobManager.Get())
        manager->Unregister(*this);
}
