/*
 * Keeps at most one path request outstanding, in whichever of two Path buffers was not delivered
 * last. StartPath drops the old request and queues the new one; the service later calls Deliver,
 * which makes the buffer the current path, runs the funnel and then the callback. Cancelling,
 * disabling and destroying all go through CancelCurrentPathRequest.
 */
#include "platform/pathfinding/Seeker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/PathFindingService.h"

namespace Platform
{

BIRDTOWN_REGISTER_COMPONENT(Seeker)

Seeker::~Seeker()
{
    CancelCurrentPathRequest();
}

void Seeker::Construct(PathFindingService* service)
{
    _service = service;
}

PathFindingService* Seeker::Service()
{
    if (!_service)
        _service = GetScene().FindObjectOfType<PathFindingService>();
    return _service.Get();
}

bool Seeker::StartPath(const Engine::Vector3& start, const Engine::Vector3& end, PathCallback callback)
{
    PathFindingService* service = Service();
    if (service == nullptr)
    {
        Engine::Log::Error("[Seeker] '{}' has no PathFindingService in its scene to ask for a path",
                           GetGameObject().GetName());
        return false;
    }
    CancelCurrentPathRequest();
    // The first request uses _paths[0]; once that is delivered the next uses _paths[1], then
    // _paths[0] again. A cancelled request leaves _delivered alone, so its buffer is reused.
    _pending = _delivered == &_paths[0] ? &_paths[1] : &_paths[0];
    _callback = std::move(callback);
    service->QueuePath(*_pending, start, end, [this](Path& path) { Deliver(path); });
    return true;
}

void Seeker::Deliver(Path& path)
{
    if (&path != _pending)
        return;
    // Cleared before the callback runs, so IsDone is already true there and a StartPath inside it
    // has nothing to cancel.
    _pending = nullptr;
    _delivered = &path;
    // A modifier on the seeker's own object straightens every path before anyone sees it.
    if (FunnelModifier* funnel = GetComponent<FunnelModifier>(); funnel != nullptr && funnel->IsEnabled())
    {
        funnel->Preprocess(path);
        funnel->Apply(path);
    }
    // Taken out first: the callback may start the next request, which sets a new one.
    PathCallback callback = std::move(_callback);
    _callback = nullptr;
    if (callback)
        callback(path);
}

void Seeker::CancelCurrentPathRequest()
{
    if (_pending == nullptr)
        return;
    // Reads _service directly, since Service() could search the scene while this object is being
    // destroyed.
    if (PathFindingService* service = _service.Get())
        service->Cancel(*_pending);
    _pending->state = PathState::Idle;
    _pending = nullptr;
    _callback = nullptr;
}

bool Seeker::IsDone() const
{
    return _pending == nullptr;
}

void Seeker::OnDisable()
{
    CancelCurrentPathRequest();
}

void Seeker::OnDestroy()
{
    CancelCurrentPathRequest();
}

} // namespace Platform
