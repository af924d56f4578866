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

    // The ids of the agents nearer the agent than neighbourDistance, itself left out, in ascending
    // order, found in a grid of the current positions (what each step avoids).
    void FindNeighbours(int id, std::vector<int>& out);

private:
    // Sorts the agents into grid cells a neighbour distance wide (by a hash of the cell), so a
    // neighbour search looks at the 3 x 3 cells around an agent instead of every agent.
    void BuildGrid();
    void GridNeighbours(int self, std::vector<int>& out) const;
    Engine::Vector2 ChooseVelocity(int self);
    // The earliest collision with any of the agent's near neighbours (gathered by ChooseVelocity) at
    // the candidate velocity; infinite for none. The candidate lies `distance` from the wish, and the best
    // penalty so far is `bestPenalty`: a collision found soon enough that the candidate cannot beat it
    // is returned at once (the earliest may come sooner).
    float TimeToCollision(const RvoAgent& self, const Engine::Vector2& candidate, float distance,
                          float bestPenalty) const;

    std::vector<RvoAgent> _agents;
    std::vector<char> _used;
    std::vector<int> _free;
    std::vector<Engine::Vector2> _chosen;
    std::vector<int> _neighbours;
    // What TimeToCollision needs of each neighbour of the agent choosing, worked out once for all its
    // candidates and laid out together.
    struct Near
    {
        Engine::Vector2 offset; // from the agent to the neighbour
        Engine::Vector2 velocity;
        float clearance; // squared distance less squared reach: below 0 when touching
        bool locked;
    };
    std::vector<Near> _near;
    int _count = 0;

    // The grid: agents by bucket (_bucketStart[b] .. _bucketStart[b + 1] in _bucketAgents), the
    // bucket of each agent (-1 for free slots and agents off every cell), and the cell size (0: no
    // grid; every agent is looked at).
    float _cellSize = 0.0f;
    std::vector<int> _bucketStart;
    std::vector<int> _bucketAgents;
    std::vector<int> _agentBucket;
    std::vector<int> _agentCellX;
    std::vector<int> _agentCellZ;
    std::vector<int> _bucketFill;
};

} // namespace Platform
