/*
 * Runs an endless routine that pairs free actors with rested spawn points, one attempt per random
 * wait.
 */
#include "NPC/World/ActorsLifecycle.h"

#include "NPC/World/ActorPool.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorsLifecycle)

void ActorsLifecycle::Serialize(Engine::Archive& archive)
{
    archive.Field("_spawnPeriod", _spawnPeriod);
}

void ActorsLifecycle::Start()
{
    StartRoutine(SpawnLoop());
}

Engine::Routine ActorsLifecycle::SpawnLoop()
{
    while (true)
    {
        Engine::WaitForSeconds wait(Engine::Random::Range(_spawnPeriod.x, _spawnPeriod.y));
        co_await wait;
        // Counted before either lookup, so attempts that spawn nothing still count.
        ++_attempts;
        ActorZoo* actor = _actorPool->GetActor();
        if (actor == nullptr)
            continue;
        // Asked for only once an actor is in hand, since handing out a point starts its cool-down
        // even if nobody appears there.
        Engine::Transform* point = _worldPoints->GetSpawnPoint();
        if (point == nullptr)
            continue;
        actor->Spawn(*point);
        ++_spawned;
    }
}

} // namespace Velmora::Zoo::Actors
