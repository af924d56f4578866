#pragma once
// Binds the scene's actor world (pool, world points, obstacle registry, zones) for the scene's objects.
// Main thread only.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Velmora::Zoo::Actors
{

class ActorPool;
class ActorWorldPoints;
class Obstacles;
class Zones;

class ActorLogicsInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<ActorPool> _actorPool;
    Engine::Ref<ActorWorldPoints> _actorWorldPoints;
    Engine::Ref<Obstacles> _obstacles;
    Engine::Ref<Zones> _zones;
};

} // namespace Velmora::Zoo::Actors
