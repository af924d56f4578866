#pragma once
// Makes the scene's GridGraphCutter over the path finder set in scene data and binds it once for the scene, so
// breakable obstacles can queue their footprints. Owns the cutter; main thread.

#include "Actors/Pathfinding/GridGraphCutter.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

#include <memory>

namespace GlobalGraphCutter
{

class GlobalGraphCutterInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

private:
    Engine::Ref<Platform::PathFindingService> _pathFinding;
    // The path finder's graph that props cut.
    int _graphIndex = 1;
    int countThresholdForParallel = 64;
    std::unique_ptr<GridGraphCutter> _cutter;
};

} // namespace GlobalGraphCutter
