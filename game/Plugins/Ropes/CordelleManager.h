#pragma once
// Schedules the steps of every registered rope once a frame, then starts all of them with one flush. Ropes
// that collide with other ropes are chained one after another with the ropes they read; every other rope
// steps on its own, so the workers share the ropes out. Created on first use when a scene has none. A component,
// execution order 0; main thread.

#include "engine/core/Behaviour.h"

#include <unordered_set>
#include <vector>

namespace Velmora::Cordelle
{

class Rope;

class CordelleManager final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 0;
    static constexpr const char* ObjectName = "Velmora.Cordelle.CordelleManager";

    ~CordelleManager() override;

    // The manager; made on a new object of the rope's scene when none exists.
    static CordelleManager& Instance(const Engine::Component& requester);
    static bool HasInstance();
    // The manager if one exists, else null.
    static CordelleManager* Current();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Appends without a duplicate check.
    void RegisterRope(Rope& rope);
    // Removes the first occurrence, if any.
    void RemoveRope(Rope& rope);
    int RopeCount() const { return static_cast<int>(_ropes.size()); }

private:
    std::vector<Rope*> _ropes;
    // This frame's ropes that read, or are read by, another rope's step.
    std::unordered_set<Rope*> _chained;
};

} // namespace Velmora::Cordelle
