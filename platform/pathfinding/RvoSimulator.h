#pragma once
// Local avoidance between agents on the XZ plane (reciprocal velocity obstacles, by sampling): each
// step every agent picks, up to its maximum speed, the velocity nearest the one it wants that keeps
// clear of its neighbours for the time horizon, each side taking half the turn. Owners move the
// agents by the chosen velocities. Owned by the PathFindingService; main thread.

#include "engine/math/Vector.h"

#include <vector>

namespace Platform
{

struct RvoAgent
{
    Engine::Vector2 position{0.0f}; // world x, z
    Engine::Vector2 desiredVelocity{0.0f};
    float radius = 0.5f;   // metres
    float maxSpeed = 2.0f; // metres per second
    // Locked agents keep their desired velocity; others avoid them without help.
    bool locked = false;
    // The result of the last step, and whether any neighbour was near enough to matter.
    Engine::Vector2 velocity{0.0f};
    bool crowded = false;
};

class RvoSimulator
{
public:
    float timeHorizon = 2.0f;        // seconds ahead that collisions count
    float neighbourDistance = 10.0f; // metres; farther agents are ignored

    // The agent's id, stable until it is removed.
    int AddAgent(const RvoAgent& agent);
    void RemoveAgent(int id);
    RvoAgent* GetAgent(int id);
    int AgentCount() const { return _count; }

    // Chooses every agent's velocity for the coming `dt` seconds from the current records.
    void Step(float dt);

private:
    Engine::Vector2 ChooseVelocity(int self);
    float TimeToCollision(int self, const Engine::Vector2& candidate) const;

    std::vector<RvoAgent> _agents;
    std::vector<char> _used;
    std::vector<int> _free;
    std::vector<Engine::Vector2> _chosen;
    std::vector<int> _neighbours;
    int _count = 0;
};

} // namespace Platform
