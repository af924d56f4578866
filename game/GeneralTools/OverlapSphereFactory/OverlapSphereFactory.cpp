/*
 * Collects sphere queries into a batch, runs them in a job and hands out the colliders found.
 * ScheduleOverlap appends a command and reserves its block of records in the ring's write buffer;
 * ScheduleJob lets the ring send that buffer out; GetHits finds the block again from the handle
 * once the batch has completed. All three compute a block's place as sphere index times `_hits`,
 * so that number must not change while the buffers live.
 */
#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"

#include "engine/core/Log.h"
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

// Takes effect with the next batch sent out, since each batch carries its own copy. A refused
// empty query leaves the current one in place, so a query can be replaced but not cleared.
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
    // A repeated Awake must not create the ring or register a second time.
    if (_ring.IsCreated())
        return;
    if (hitsPerOverlap < 1)
    {
        Engine::Log::Error("[OverlapSphereFactory] hitsPerOverlap {} is below 1; 1 is used", hitsPerOverlap);
        hitsPerOverlap = 1;
    }
    // The public field can still be changed later; this copy keeps the block layout fixed for the
    // buffers' whole life.
    _hits = hitsPerOverlap;
    _ring.Create(initialCapacity);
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
    if (!_ring.IsCreated())
    {
        Engine::Log::Error("[OverlapSphereFactory] ScheduleOverlap before creation or after disposal ignored");
        return {};
    }
    auto& commands = _ring.WriteCommands();
    auto& records = _ring.WriteRecords();
    commands.Add(OverlapSphereCommand{position, radius, layer});
    // With 5 hits per sphere, the third sphere needs 15 records; the list grows from 10 to 15 and
    // the new block is 10 to 14.
    const int needed = _hits * commands.Length();
    if (records.Length() < needed)
    {
        const int from = records.Length();
        records.SetLength(needed);
        // Reused storage may still hold an earlier query's ids: an uncleared block would report them as found.
        for (int i = from; i < needed; ++i)
            records[i] = ColliderHit();
    }
    // The handle names the buffer and the sphere's place in it; GetHits turns that place into a
    // record offset.
    return ScheduledOverlapSphereHandle(_ring.WriteIndex(), commands.Length() - 1);
}

bool OverlapSphereFactory::GetHits(const ScheduledOverlapSphereHandle& scheduleHandle,
                                   std::span<const ColliderHit>& result)
{
    result = {};
    // Still collecting, or being tested: its records are not results yet.
    const Engine::NativeList<ColliderHit>* records =
        _ring.CompletedRecords(scheduleHandle, "[OverlapSphereFactory] GetHits");
    if (records == nullptr)
        return false;
    // This counts records, not spheres, so the first check is only a coarse bound and the one on
    // the block's end decides. With 5 hits and 15 records, place 2 ends at 15 and passes, while
    // place 3 would end at 20 and is refused.
    const int length = records->Length();
    if (scheduleHandle.orderIndex < 0 || scheduleHandle.orderIndex >= length)
        return false;
    const int start = scheduleHandle.orderIndex * _hits;
    if (start + _hits > length)
        return false;
    result =
        std::span<const ColliderHit>(records->AsSpan().subspan(static_cast<size_t>(start), static_cast<size_t>(_hits)));
    return true;
}

Engine::JobHandle OverlapSphereFactory::ScheduleJob()
{
    return _ring.Schedule(*this,
                          [this](Engine::NativeList<OverlapSphereCommand> commands,
                                 Engine::NativeList<ColliderHit> records, const Engine::PhysicsSystem* physics)
                          {
                              // The ring sends a batch out only when none is in flight, so the batch's inputs can
                              // live here; the job holds a pointer to them and its callable needs no heap block.
                              _batch.commands = std::move(commands);
                              _batch.records = std::move(records);
                              // Chosen for each batch: a query that was set wins, otherwise one is
                              // built on the physics system the ring passes in.
                              _batch.query = _query ? _query : PhysicsOverlapSphereQuery(physics);
                              _batch.hits = _hits;
                              return [batch = &_batch](int index)
                              {
                                  const int hits = batch->hits;
                                  // Index 2 with 5 hits covers records 10 to 14. Blocks do not
                                  // overlap, so workers can fill them at the same time without a
                                  // lock.
                                  const std::span<ColliderHit> block = batch->records.AsSpan().subspan(
                                      static_cast<size_t>(index) * static_cast<size_t>(hits),
                                      static_cast<size_t>(hits));
                                  // The count comes from a replaceable query, so it is limited to
                                  // the block. With 2 found of 5, records 2 to 4 are cleared; with
                                  // 5 found there is no ending 0, and readers must stop at the
                                  // block's end.
                                  const int found = std::clamp(batch->query(batch->commands[index], block), 0, hits);
                                  // The first id 0 ends the list.
                                  for (int i = found; i < hits; ++i)
                                      block[static_cast<size_t>(i)] = ColliderHit();
                              };
                          });
}

void OverlapSphereFactory::Dispose()
{
    // OnDestroy and the destructor both come here; the second call ends at this check, so the
    // manager is left only once.
    if (!_ring.IsCreated())
        return;
    // Must come before the batch is reset: it waits for the job in flight, which still reads
    // `_batch` through a pointer.
    _ring.Release();
    _batch = Batch();
    if (auto* manager = _jobManager.Get())
        manager->Unregister(*this);
}
