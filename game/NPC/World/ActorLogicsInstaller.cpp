/*
 * Hands the scene's serialized world objects to the container, so that others can have them
 * injected by type. The objects already exist in the scene; nothing is created here.
 */
#include "NPC/World/ActorLogicsInstaller.h"

#include "NPC/World/ActorPool.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/Obstacles.h"
#include "NPC/World/Zones.h"

#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorLogicsInstaller)

void ActorLogicsInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_actorPool", _actorPool);
    archive.Field("_actorWorldPoints", _actorWorldPoints);
    archive.Field("_obstacles", _obstacles);
    archive.Field("_zones", _zones);
}

void ActorLogicsInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Each reference is optional: an empty one is skipped and leaves its type unbound by this
    // installer, while the others are still bound.
    if (ActorPool* pool = _actorPool.Get())
        container.Bind<ActorPool>().FromInstance(*pool).NonLazy();
    if (ActorWorldPoints* points = _actorWorldPoints.Get())
        container.Bind<ActorWorldPoints>().FromInstance(*points).NonLazy();
    if (Obstacles* obstacles = _obstacles.Get())
        container.Bind<Obstacles>().FromInstance(*obstacles).NonLazy();
    if (Zones* zones = _zones.Get())
        container.Bind<Zones>().FromInstance(*zones).NonLazy();
}

} // namespace Velmora::Zoo::Actors
