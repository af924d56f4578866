#pragma once
// The platform's path-following agent: keeps a path to its destination from the Seeker on its
// object (searched again every repathRate seconds), moves its transform along it at maxSpeed while
// canMove (around other agents when an RvoController is enabled), and calls OnTargetReached once per
// destination on arrival. Main thread, per frame.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <limits>

namespace Platform
{

class Path;

class AIPath : public Engine::Behaviour
{
public:
    float maxSpeed = 1.0f; // metres per second
    bool canMove = true;
    bool canSearch = true;           // search again every repathRate seconds
    float repathRate = 0.5f;         // seconds
    float endReachedDistance = 0.2f; // metres
    float pickNextWaypointDistance = 0.5f;

    // A point at infinity means no destination.
    void SetDestination(const Engine::Vector3& destination) { _destination = destination; }
    const Engine::Vector3& GetDestination() const { return _destination; }
    bool HasDestination() const { return std::isfinite(_destination.x); }
    // Asks for a path to the destination now, dropping any search under way.
    void SearchPath();
    bool PathPending() const { return _pending; }
    bool ReachedEndOfPath() const { return _reachedEnd; }
    // The path being followed, or null.
    const Path* GetPath() const { return _path; }

    void Update() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

protected:
    // The agent reached its destination.
    virtual void OnTargetReached() {}

private:
    void OnPathComplete(Path& path);

    Engine::Vector3 _destination{std::numeric_limits<float>::infinity()};
    Engine::Vector3 _searchedDestination{std::numeric_limits<float>::infinity()};
    const Path* _path = nullptr;
    size_t _waypoint = 0;
    bool _pending = false;
    bool _reachedEnd = false;
    bool _reportedEnd = false;
    float _sinceSearch = std::numeric_limits<float>::infinity();
};

} // namespace Platform
