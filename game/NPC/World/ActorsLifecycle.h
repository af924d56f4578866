#pragma once
// The spawn loop of the pooled actors: after a random wait it takes a free actor and a spawn point off its
// cool-down and spawns the one at the other; with either missing it just waits again. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Velmora::Zoo::Actors
{

class ActorPool;
class ActorWorldPoints;

class ActorsLifecycle final : public Engine::Behaviour
{
public:
    void Construct(ActorPool& actorPool, ActorWorldPoints& worldPoints)
    {
        _actorPool = &actorPool;
        _worldPoints = &worldPoints;
    }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    // Spawn attempts made and actors spawned since start.
    int Attempts() const { return _attempts; }
    int Spawned() const { return _spawned; }

private:
    Engine::Routine SpawnLoop();

    // Smallest and largest wait between attempts, seconds of game time.
    Engine::Vector2 _spawnPeriod{5.0f, 10.0f};
    int _attempts = 0;
    int _spawned = 0;
    ActorPool* _actorPool = nullptr;
    ActorWorldPoints* _worldPoints = nullptr;
};

} // namespace Velmora::Zoo::Actors
