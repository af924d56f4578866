/*
 * Appends rays to the write buffer of a ring, hands that buffer to the worker threads as one batch
 * and reads finished records back by handle. A handle is only a buffer index plus the ray's
 * position, so commands and results must keep the same order from queueing to reading. Construct
 * has to supply the job manager before Awake, which creates the ring and registers for
 * ScheduleJob. Queueing needs the ring to exist, so before Awake and after Dispose it logs an
 * error and gives the default handle.
 */
#include "GeneralTools/RaycastFactory/RaycastFactory.h"

#include "engine/core/Log.h"
#include "engine/jobs/CopyForOtherThreads.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RaycastFactory)

RaycastFactory::RaycastFactory() = default;

RaycastFactory::~RaycastFactory()
{
    // Covers destruction without an earlier OnDestroy; if Dispose has already run, its check of
    // the ring makes this call do nothing.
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

// An empty query leaves the previous one in place, so a query once set can be replaced but not
// cleared to return to the physics system's test.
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
    // Keeps a repeated Awake from creating the buffers and registering a second time.
    if (_ring.IsCreated())
        return;
    _ring.Create(initialCapacity);
    // Registration comes after the ring is created because ScheduleJob works on its buffers.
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
                                                   float distance, int layer, bool hitBackfaces,
                                                   Engine::QueryTriggerInteraction hitTriggers)
{
    if (!_ring.IsCreated())
    {
        Engine::Log::Error("[RaycastFactory] ScheduleRay before creation or after disposal ignored");
        return {};
    }
    Engine::NativeList<RaycastCommand>& commands = _ring.WriteCommands();
    // The length after the add, minus one, is this ray's own position: the third ray in a buffer
    // gets orderIndex 2.
    commands.Add(RaycastCommand{origin, direction, distance, layer, hitBackfaces, hitTriggers});
    // Its record is made when the batch goes out: nothing reads it before the batch wrote it.
    return ScheduledRaycastHandle(_ring.WriteIndex(), commands.Length() - 1);
}

ScheduledRaycastHandle RaycastFactory::ScheduleRays(std::span<const RaycastCommand> rays)
{
    if (!_ring.IsCreated())
    {
        Engine::Log::Error("[RaycastFactory] ScheduleRays before creation or after disposal ignored");
        return {};
    }
    // Without this return the handle would name the position that the next queued ray takes.
    if (rays.empty())
        return {};
    Engine::NativeList<RaycastCommand>& commands = _ring.WriteCommands();
    // Rays already in the buffer keep their positions: with 5 queued, a span of 3 fills positions
    // 5 to 7 and the handle carries 5.
    const int first = commands.Length();
    // Only the batch's jobs read the commands, so a large span is copied around this thread's caches.
    commands.SetLength(first + static_cast<int>(rays.size()));
    Engine::CopyForOtherThreads(commands.AsSpan().subspan(static_cast<size_t>(first)), rays);
    return ScheduledRaycastHandle(_ring.WriteIndex(), first);
}

std::span<const RaycastHit> RaycastFactory::TryGetHits(const ScheduledRaycastHandle& first, int count)
{
    const Engine::NativeList<RaycastHit>* records = _ring.CompletedRecords(first, "[RaycastFactory] TryGetHits");
    // With 10 records and a count of 3 the last allowed start is 7. Subtracting the count, instead
    // of adding it to orderIndex, avoids integer overflow for large values, and a count above the
    // length makes the limit negative, so no start passes.
    if (records == nullptr || count <= 0 || first.orderIndex < 0 || first.orderIndex > records->Length() - count)
        return {};
    return records->AsSpan().subspan(static_cast<size_t>(first.orderIndex), static_cast<size_t>(count));
}

bool RaycastFactory::TryGetHit(const ScheduledRaycastHandle& handle, RaycastHit& hit)
{
    // Cleared first so that no failing path leaves an earlier hit in the caller's variable.
    hit = RaycastHit();
    // Still collecting, or being cast: its records are not results yet.
    const Engine::NativeList<RaycastHit>* records = _ring.CompletedRecords(handle, "[RaycastFactory] TryGetHit");
    if (records == nullptr)
        return false;
    // A completed buffer does not prove that the position exists: callers compute orderIndex + i
    // themselves for rays queued as a span.
    if (handle.orderIndex < 0 || handle.orderIndex >= records->Length())
        return false;
    hit = (*records)[handle.orderIndex];
    return true;
}

Engine::JobHandle RaycastFactory::ScheduleJob()
{
    return _ring.Schedule(*this,
                          [this](Engine::NativeList<RaycastCommand> commands, Engine::NativeList<RaycastHit> results,
                                 const Engine::PhysicsSystem* physics)
                          {
                              // The shares write by index and never grow the list, so a place for
                              // each command must exist before the first share runs.
                              results.SetLength(commands.Length());
                              // Each job takes a share of the rays; the physics test locks the worlds once per share.
                              return [commands, results, query = _query, physics](int begin, int end)
                              {
                                  // Commands and results are cut at the same offset, which keeps
                                  // hit i with ray i: begin 16 and end 32 cover positions 16 to 31
                                  // in both lists.
                                  const auto first = static_cast<size_t>(begin);
                                  const auto count = static_cast<size_t>(end - begin);
                                  if (!query)
                                  {
                                      PhysicsRaycastBatch(physics, commands.AsSpan().subspan(first, count),
                                                          results.AsSpan().subspan(first, count));
                                      return;
                                  }
                                  for (int index = begin; index < end; ++index)
                                  {
                                      // A query that fails part-way leaves a miss, never an older batch's hit.
                                      results[index] = RaycastHit();
                                      query(commands[index], results[index]);
                                  }
                              };
                          });
}

void RaycastFactory::Dispose()
{
    if (!_ring.IsCreated())
        return;
    // Leaves the manager before the buffers go, so that it does not ask for a batch from a
    // released ring.
    if (auto* manager = _ultimateJobManager.Get())
        manager->Unregister(*this);
    _ring.Release();
}
