#pragma once
// The places of the pooled actors: spawn points (where they appear and leave, each with a cool-down after
// it was handed out) and the observe and interactive points of the north and south sides, handed to one
// actor at a time. Main thread only.

#include "NPC/World/ActorWorldSide.h"

#include "engine/core/Behaviour.h"

#include <vector>

namespace Velmora::Zoo::Actors
{

class ActorPool;
class ActorZoo;

class ActorWorldPoints final : public Engine::Behaviour
{
public:
    void Construct(ActorPool* actorPool) { _actorPool = actorPool; }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    // A spawn point off its cool-down, marked as used now; nullptr when none is.
    Engine::Transform* GetSpawnPoint();
    // Any spawn point, with no cool-down test and no mark; nullptr when there are none.
    Engine::Transform* GetDespawnPoint();
    // North has strictly fewer busy points (both kinds) than south.
    bool NorthIsFreest() const;
    Engine::Transform* GetObservePoint(const ActorZoo& actor);
    Engine::Transform* TakeNearestObservePoint(const ActorZoo& actor, const Engine::Vector3& position);
    // With `checkForMinActorCount`, nothing while fewer than half the pool observes.
    Engine::Transform* TakeNearestInteractivePoint(const ActorZoo& actor, const Engine::Vector3& position,
                                                   bool checkForMinActorCount);
    void ResetObservePoint(const ActorZoo& actor);
    void ResetInteractivePoint(const ActorZoo& actor);
    static void ResetPoint(const ActorZoo& actor, ActorWorldSide::BusyTable& table);

    ActorWorldSide& North() { return _north; }
    ActorWorldSide& South() { return _south; }
    const std::vector<Engine::Ref<Engine::Transform>>& SpawnPoints() const { return _spawnPoints; }
    float SpawnPointCooldown() const { return _spawnPointCooldown; }

private:
    struct Candidate
    {
        Engine::Transform* Point = nullptr;
        float SquaredDistance = 0.0f;
    };
    static Candidate NearestFree(const std::vector<Engine::Ref<Engine::Transform>>& points,
                                 const ActorWorldSide::BusyTable& table, const Engine::Vector3& position);
    static Engine::Transform* TakeNearest(const ActorZoo& actor, const Candidate& north, const Candidate& south,
                                          ActorWorldSide::BusyTable& northTable, ActorWorldSide::BusyTable& southTable);
    int BusyObserveCount() const;

    // Seconds a spawn point rests after it was handed out.
    float _spawnPointCooldown = 5.0f;
    std::vector<Engine::Ref<Engine::Transform>> _spawnPoints;
    ActorWorldSide _north;
    ActorWorldSide _south;
    // Game time each spawn point was last handed out; 0 at start.
    std::vector<float> _spawnLastTime;
    ActorPool* _actorPool = nullptr;
};

} // namespace Velmora::Zoo::Actors
