#pragma once
// Schedules the steps of every registered rope once a frame: each rope's step is chained after the ropes
// before it (so a rope may read the particles of the ropes it collides with), then all of them start with
// one flush. Created on first use when a scene has none. A component, execution order 0; main thread.

#include "engine/core/Behaviour.h"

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
};

} // namespace Velmora::Cordelle
