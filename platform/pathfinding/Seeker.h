#pragma once
// An agent's path requester: StartPath queues a search with the scene's PathFindingService and drops
// the request before it; the callback gets the path on the main thread at the service's next update,
// straightened by a FunnelModifier on the seeker's object if it has one. Two paths alternate, so the
// delivered one stays intact while the next request runs.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "platform/pathfinding/Path.h"

#include <functional>

namespace Platform
{

class PathFindingService;

class Seeker : public Engine::Behaviour
{
public:
    using PathCallback = std::function<void(Path&)>;

    ~Seeker() override;

    // Optional: without it the seeker uses the first service of its scene.
    void Construct(PathFindingService* service);

    // False (and an error log) when the scene has no PathFindingService.
    bool StartPath(const Engine::Vector3& start, const Engine::Vector3& end, PathCallback callback);
    void CancelCurrentPathRequest();
    // No request is outstanding.
    bool IsDone() const;
    // The last delivered path, or null before the first delivery.
    const Path* GetCurrentPath() const { return _delivered; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    PathFindingService* Service();
    void Deliver(Path& path);

    Engine::Ref<PathFindingService> _service;
    Path _paths[2];
    Path* _delivered = nullptr;
    Path* _pending = nullptr;
    PathCallback _callback;
};

} // namespace Platform
