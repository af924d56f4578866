/*
 * Hands out places in the world: spawn points limited by a cooldown, and observe and interactive
 * points that one actor holds at a time. The held points live in busy tables, one per kind on each
 * of the two sides, keyed by the actor's address. A successful take writes the entry, and the
 * point stays taken until the matching Reset call erases it. Searches skip busy points and empty
 * references, and return null when nothing fits.
 */
#include "NPC/World/ActorWorldPoints.h"

#include "NPC/World/ActorPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

#include <limits>

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorWorldPoints)

void ActorWorldPoints::Serialize(Engine::Archive& archive)
{
    archive.Field("_spawnPointCooldown", _spawnPointCooldown);
    archive.Field("_spawnPoints", _spawnPoints);
    archive.Field("_north", _north);
    archive.Field("_south", _south);
}

void ActorWorldPoints::Awake()
{
    _spawnLastTime.assign(_spawnPoints.size(), 0.0f);
    _north.Initialize();
    _south.Initialize();
}

Engine::Transform* ActorWorldPoints::GetSpawnPoint()
{
    if (_spawnPoints.empty())
        return nullptr;
    // Points added after Awake (tests, tools) start unused.
    _spawnLastTime.resize(_spawnPoints.size(), 0.0f);
    float now = GetWorld().GetTime().GameTime();
    int count = static_cast<int>(_spawnPoints.size());
    // A random start with wrap-around tries each point once and still varies the choice: with 4
    // points and start 3 the order is 3, 0, 1, 2.
    int start = Engine::Random::Range(0, count);
    for (int i = 0; i < count; ++i)
    {
        size_t index = static_cast<size_t>((start + i) % count);
        Engine::Transform* point = _spawnPoints[index].Get();
        // With a cooldown of 10 s, a point handed out at 100 s is passed over until 110 s. If
        // every point is still cooling down the caller gets null and has to ask again later.
        if (point != nullptr && now - _spawnLastTime[index] >= _spawnPointCooldown)
        {
            _spawnLastTime[index] = now;
            return point;
        }
    }
    return nullptr;
}

Engine::Transform* ActorWorldPoints::GetDespawnPoint()
{
    if (_spawnPoints.empty())
        return nullptr;
    // Leaving ignores the cooldown and records nothing, so several actors may share a point. The
    // drawn entry is returned unchecked, so callers must be ready for null.
    return _spawnPoints[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_spawnPoints.size())))].Get();
}

bool ActorWorldPoints::NorthIsFreest() const
{
    size_t north = _north.BusyObservePoints.size() + _north.BusyInteractivePoints.size();
    size_t south = _south.BusyObservePoints.size() + _south.BusyInteractivePoints.size();
    // Both kinds of point count towards a side's load. A tie goes to the south: 2 + 1 busy in the
    // north against 3 + 0 in the south gives false.
    return north < south;
}

Engine::Transform* ActorWorldPoints::GetObservePoint(const ActorZoo& actor)
{
    ActorWorldSide& side = NorthIsFreest() ? _north : _south;
    // A second entry for the same actor would overwrite the first and silently free a point it
    // still uses.
    if (side.BusyObservePoints.contains(&actor))
        return nullptr;
    int count = static_cast<int>(side._observePoints.size());
    if (count == 0)
        return nullptr;
    int start = Engine::Random::Range(0, count);
    for (int i = 0; i < count; ++i)
    {
        Engine::Transform* point = side._observePoints[static_cast<size_t>((start + i) % count)].Get();
        if (point != nullptr && !ActorWorldSide::IsBusy(side.BusyObservePoints, point))
        {
            side.BusyObservePoints[&actor] = point;
            return point;
        }
    }
    return nullptr;
}

ActorWorldPoints::Candidate ActorWorldPoints::NearestFree(const std::vector<Engine::Ref<Engine::Transform>>& points,
                                                          const ActorWorldSide::BusyTable& table,
                                                          const Engine::Vector3& position)
{
    // The starting distance is the largest float, so a side with no free point loses to a side
    // that has one.
    Candidate best{nullptr, std::numeric_limits<float>::max()};
    for (const Engine::Ref<Engine::Transform>& ref : points)
    {
        Engine::Transform* point = ref.Get();
        if (point == nullptr || ActorWorldSide::IsBusy(table, point))
            continue;
        Engine::Vector3 d = point->GetPosition() - position;
        // Squared lengths order points just as real ones do and need no root: an offset of (3, 0,
        // 4) gives 25. With equal distances the earlier point in the list stays.
        float squared = Engine::Dot(d, d);
        if (squared < best.SquaredDistance)
            best = {point, squared};
    }
    return best;
}

Engine::Transform* ActorWorldPoints::TakeNearest(const ActorZoo& actor, const Candidate& north, const Candidate& south,
                                                 ActorWorldSide::BusyTable& northTable,
                                                 ActorWorldSide::BusyTable& southTable)
{
    // Equal distances go to the south. When neither side has a free point both hold the largest
    // float, so the south's null is picked and the next check returns it.
    bool northWins = north.SquaredDistance < south.SquaredDistance;
    Engine::Transform* point = northWins ? north.Point : south.Point;
    ActorWorldSide::BusyTable& table = northWins ? northTable : southTable;
    if (point == nullptr)
        return nullptr;
    // One point of a kind per actor: a second take while it still holds one gets nothing.
    if (table.contains(&actor))
        return nullptr;
    table[&actor] = point;
    return point;
}

Engine::Transform* ActorWorldPoints::TakeNearestObservePoint(const ActorZoo& actor, const Engine::Vector3& position)
{
    return TakeNearest(actor, NearestFree(_north._observePoints, _north.BusyObservePoints, position),
                       NearestFree(_south._observePoints, _south.BusyObservePoints, position), _north.BusyObservePoints,
                       _south.BusyObservePoints);
}

int ActorWorldPoints::BusyObserveCount() const
{
    return static_cast<int>(_north.BusyObservePoints.size() + _south.BusyObservePoints.size());
}

Engine::Transform* ActorWorldPoints::TakeNearestInteractivePoint(const ActorZoo& actor, const Engine::Vector3& position,
                                                                 bool checkForMinActorCount)
{
    int actorCount = _actorPool != nullptr ? _actorPool->ActorCount() : 0;
    // Keeps interactive points back until enough actors are observing: a pool of 5 gives 5 / 2 =
    // 2, so two must hold observe points first. Without a pool the limit is 0 and the check lets
    // everyone through.
    if (checkForMinActorCount && BusyObserveCount() < actorCount / 2)
        return nullptr;
    return TakeNearest(actor, NearestFree(_north._interactivePoints, _north.BusyInteractivePoints, position),
                       NearestFree(_south._interactivePoints, _south.BusyInteractivePoints, position),
                       _north.BusyInteractivePoints, _south.BusyInteractivePoints);
}

void ActorWorldPoints::ResetPoint(const ActorZoo& actor, ActorWorldSide::BusyTable& table)
{
    // Erasing an absent key does nothing, so a reset may be called for an actor that holds no
    // point.
    table.erase(&actor);
}

void ActorWorldPoints::ResetObservePoint(const ActorZoo& actor)
{
    // The caller does not say which side the point was on, so both tables are cleared.
    ResetPoint(actor, _north.BusyObservePoints);
    ResetPoint(actor, _south.BusyObservePoints);
}

void ActorWorldPoints::ResetInteractivePoint(const ActorZoo& actor)
{
    ResetPoint(actor, _north.BusyInteractivePoints);
    ResetPoint(actor, _south.BusyInteractivePoints);
}

} // namespace Velmora::Zoo::Actors
