#include "GeneralTools/RaycastFactory/RaycastQuery.h"

#include "engine/jobs/CopyForOtherThreads.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <vector>

namespace
{
Engine::QueryParameters ParametersOf(const RaycastCommand& command)
{
    return {command.layerMask, command.hitTriggers, command.hitBackfaces};
}
} // namespace

RaycastQuery PhysicsRaycastQuery(const Engine::PhysicsSystem* system)
{
    return [system](const RaycastCommand& command, RaycastHit& hit)
    {
        hit = RaycastHit();
        if (system == nullptr)
            return;
        if (!system->Raycast(command.origin, command.direction, command.distance, ParametersOf(command), &hit))
            hit = RaycastHit();
    };
}

void PhysicsRaycastBatch(const Engine::PhysicsSystem* system, std::span<const RaycastCommand> commands,
                         std::span<RaycastHit> hits)
{
    const size_t count = std::min(commands.size(), hits.size());
    if (system == nullptr)
    {
        std::fill(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), RaycastHit());
        return;
    }
    // One physics batch for the whole share, so the worlds are locked once for it; the requests and the
    // hits live in scratch each thread keeps, so a share allocates nothing once a thread has seen one as
    // long. The hits are made in that scratch and then copied out in one go, around this thread's caches:
    // the records' lines were last read by another thread, and taking each back while the rays are cast
    // stalled the casts.
    thread_local std::vector<Engine::RaycastRequest> requests;
    thread_local std::vector<RaycastHit> made;
    requests.resize(count);
    made.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const RaycastCommand& command = commands[i];
        requests[i] = {command.origin, command.direction, command.distance, ParametersOf(command)};
    }
    system->RaycastBatch(std::span(requests).first(count), std::span(made).first(count));
    Engine::CopyForOtherThreads(hits.first(count), std::span<const RaycastHit>(made).first(count));
}
