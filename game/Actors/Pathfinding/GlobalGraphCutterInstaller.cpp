/*
 * Builds one cutter over the configured path finder and binds that instance in the container, or
 * logs an error and binds nothing when no path finder is set.
 */
#include "Actors/Pathfinding/GlobalGraphCutterInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/jobs/JobSystem.h"
#include "engine/serialization/Archive.h"
#include "platform/pathfinding/PathFindingService.h"

namespace GlobalGraphCutter
{

BIRDTOWN_REGISTER_COMPONENT(GlobalGraphCutterInstaller)

void GlobalGraphCutterInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_pathFinding", _pathFinding);
    archive.Field("_graphIndex", _graphIndex);
    archive.Field("countThresholdForParallel", countThresholdForParallel);
}

void GlobalGraphCutterInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!_pathFinding)
    {
        Engine::Log::Error("[GlobalGraphCutterInstaller] No path finder is set on '{}'", GetGameObject().GetName());
        return;
    }
    // The job system is optional: a null here makes the cutter run its batches inline.
    Engine::JobSystem* jobs = container.TryResolve<Engine::JobSystem>();
    _cutter = std::make_unique<GridGraphCutter>(_pathFinding.Get(), _graphIndex, countThresholdForParallel, jobs);
    container.Bind<GridGraphCutter>().FromInstance(*_cutter).NonLazy();
}

void GlobalGraphCutterInstaller::OnDestroy()
{
    // Null when the bindings were never made. Disposing empties the queue and turns a work item
    // still waiting at the service into a no-op.
    if (_cutter)
        _cutter->Dispose();
}

} // namespace GlobalGraphCutter
