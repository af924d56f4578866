#include "platform/pathfinding/RvoSimulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Platform
{

namespace
{
constexpr int SampleRings = 5;
constexpr int SampleDirections = 16;
// How much one second less until a collision weighs against a metre per second off the wish.
constexpr float CollisionWeight = 1.5f;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// What a collision `tc` seconds ahead (within the time horizon) adds to a candidate's penalty. It never
// grows as tc grows, but for the step at 1e-6, below which it is 1e6.
float CollisionTerm(float tc)
{
    return tc > 1e-6f ? CollisionWeight / tc : 1e6f;
}
// Cells are this much wider than the neighbour distance, so rounding in the cell of a point cannot
// put two agents nearer than that distance more than one cell apart.
constexpr float CellMargin = 1.001f;
// Cells farther out than this from the origin are clamped (a neighbour found there is still checked
// by distance, so clamping only costs time).
constexpr float CellLimit = 1e6f;

uint32_t CellHash(int x, int z)
{
    return static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
}

// Cosine and sine of each sample direction's angle from straight ahead, alternating right then left so
// that ties go right. The same for every agent and ring, so worked out once.
struct SampleTurn
{
    float Cos;
    float Sin;
};
const std::array<SampleTurn, SampleDirections>& SampleTurns()
{
    static const std::array<SampleTurn, SampleDirections> turns = []
    {
        std::array<SampleTurn, SampleDirections> result{};
        for (int k = 0; k < SampleDirections; ++k)
        {
            int step = (k + 1) / 2;
            float angle =
                (k % 2 == 1 ? 1.0f : -1.0f) * static_cast<float>(step) * 2.0f * Engine::Mathf::Pi / SampleDirections;
            result[static_cast<size_t>(k)] = {std::cos(angle), std::sin(angle)};
        }
        return result;
    }();
    return turns;
}
} // namespace

int RvoSimulator::AddAgent(const RvoAgent& agent)
{
    int id;
    if (!_free.empty())
    {
        id = _free.back();
        _free.pop_back();
        _agents[static_cast<size_t>(id)] = agent;
        _used[static_cast<size_t>(id)] = 1;
    }
    else
    {
        id = static_cast<int>(_agents.size());
        _agents.push_back(agent);
        _used.push_back(1);
    }
    ++_count;
    return id;
}

void RvoSimulator::RemoveAgent(int id)
{
    if (id < 0 || id >= static_cast<int>(_agents.size()) || _used[static_cast<size_t>(id)] == 0)
        return;
    _used[static_cast<size_t>(id)] = 0;
    _free.push_back(id);
    --_count;
}

RvoAgent* RvoSimulator::GetAgent(int id)
{
    if (id < 0 || id >= static_cast<int>(_agents.size()) || _used[static_cast<size_t>(id)] == 0)
        return nullptr;
    return &_agents[static_cast<size_t>(id)];
}

void RvoSimulator::Step(float dt)
{
    if (!(dt > 0.0f))
        return;
    _chosen.resize(_agents.size());
    BuildGrid();
    for (size_t i = 0; i < _agents.size(); ++i)
        if (_used[i] != 0)
            _chosen[i] = _agents[i].locked ? _agents[i].desiredVelocity : ChooseVelocity(static_cast<int>(i));
    for (size_t i = 0; i < _agents.size(); ++i)
        if (_used[i] != 0)
            _agents[i].velocity = _chosen[i];
}

void RvoSimulator::FindNeighbours(int id, std::vector<int>& out)
{
    out.clear();
    if (GetAgent(id) == nullptr)
        return;
    BuildGrid();
    GridNeighbours(id, out);
}

void RvoSimulator::BuildGrid()
{
    const size_t slots = _agents.size();
    const float cell = neighbourDistance * CellMargin;
    _cellSize = std::isfinite(cell) && cell > 0.0f ? cell : 0.0f;
    if (_cellSize == 0.0f)
        return;
    // Twice as many buckets as agents, a power of two: few cells share one.
    size_t buckets = 16;
    while (buckets < 2 * slots)
        buckets *= 2;
    _bucketStart.assign(buckets + 1, 0);
    _agentBucket.assign(slots, -1);
    _agentCellX.resize(slots);
    _agentCellZ.resize(slots);
    for (size_t i = 0; i < slots; ++i)
    {
        if (_used[i] == 0)
            continue;
        const Engine::Vector2& p = _agents[i].position;
        float x = std::floor(p.x / _cellSize);
        float z = std::floor(p.y / _cellSize);
        // An agent off every cell (not a finite position) is nobody's neighbour, as no distance to it is in range.
        if (!std::isfinite(x) || !std::isfinite(z))
            continue;
        _agentCellX[i] = static_cast<int>(std::clamp(x, -CellLimit, CellLimit));
        _agentCellZ[i] = static_cast<int>(std::clamp(z, -CellLimit, CellLimit));
        int bucket = static_cast<int>(CellHash(_agentCellX[i], _agentCellZ[i]) & (buckets - 1));
        _agentBucket[i] = bucket;
        ++_bucketStart[static_cast<size_t>(bucket) + 1];
    }
    for (size_t b = 0; b < buckets; ++b)
        _bucketStart[b + 1] += _bucketStart[b];
    _bucketAgents.resize(static_cast<size_t>(_bucketStart[buckets]));
    // Filled from each bucket's end backwards, so that within a bucket agents stay in id order.
    std::vector<int>& fill = _bucketFill;
    fill.assign(_bucketStart.begin() + 1, _bucketStart.end());
    for (size_t i = slots; i-- > 0;)
        if (_agentBucket[i] >= 0)
            _bucketAgents[static_cast<size_t>(--fill[static_cast<size_t>(_agentBucket[i])])] = static_cast<int>(i);
}

void RvoSimulator::GridNeighbours(int self, std::vector<int>& out) const
{
    out.clear();
    const RvoAgent& a = _agents[static_cast<size_t>(self)];
    const float range = neighbourDistance * neighbourDistance;
    auto consider = [&](int j)
    {
        if (j != self && _used[static_cast<size_t>(j)] != 0 &&
            Engine::SqrMagnitude(_agents[static_cast<size_t>(j)].position - a.position) < range)
            out.push_back(j);
    };
    if (_cellSize == 0.0f)
    {
        for (size_t j = 0; j < _agents.size(); ++j)
            consider(static_cast<int>(j));
        return;
    }
    if (_agentBucket[static_cast<size_t>(self)] < 0)
        return;
    const size_t mask = _bucketStart.size() - 2;
    const int cx = _agentCellX[static_cast<size_t>(self)];
    const int cz = _agentCellZ[static_cast<size_t>(self)];
    // Cells that share a bucket are scanned once.
    std::array<int, 9> seen{};
    int seenCount = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
        {
            int bucket = static_cast<int>(CellHash(cx + dx, cz + dz) & mask);
            if (std::find(seen.begin(), seen.begin() + seenCount, bucket) != seen.begin() + seenCount)
                continue;
            seen[static_cast<size_t>(seenCount++)] = bucket;
            for (int k = _bucketStart[static_cast<size_t>(bucket)]; k < _bucketStart[static_cast<size_t>(bucket) + 1];
                 ++k)
                consider(_bucketAgents[static_cast<size_t>(k)]);
        }
    // In id order, as a scan of every agent finds them.
    std::sort(out.begin(), out.end());
}

float RvoSimulator::TimeToCollision(const RvoAgent& a, const Engine::Vector2& candidate, float distance,
                                    float bestPenalty) const
{
    float best = Infinity;
    // Reciprocal: each side takes half of the turn, unless the other will not move aside.
    const Engine::Vector2 shared = 2.0f * candidate - a.velocity;
    for (const Near& b : _near)
    {
        Engine::Vector2 relative = b.locked ? candidate - b.velocity : shared - b.velocity;
        float c = b.clearance;
        float approach = Engine::Dot(b.offset, relative);
        if (c < 0.0f)
        {
            // Already touching: only moving further in is a collision.
            if (approach > 0.0f)
                return 0.0f;
            continue;
        }
        float aa = Engine::Dot(relative, relative);
        if (aa < 1e-12f || approach <= 0.0f)
            continue;
        float discriminant = approach * approach - aa * c;
        if (discriminant < 0.0f)
            continue;
        float t = (approach - std::sqrt(discriminant)) / aa;
        if (t >= 0.0f && t < best)
        {
            best = t;
            // Any collision at or before t weighs at least min(1e6, CollisionTerm(t)): once that lifts the
            // penalty to the best, the earliest one makes the candidate lose as well.
            if (t < timeHorizon && distance + std::min(1e6f, CollisionTerm(t)) >= bestPenalty)
                return t;
        }
    }
    return best;
}

Engine::Vector2 RvoSimulator::ChooseVelocity(int self)
{
    const RvoAgent& a = _agents[static_cast<size_t>(self)];
    std::vector<int>& neighbours = _neighbours;
    GridNeighbours(self, neighbours);

    Engine::Vector2 wish = a.desiredVelocity;
    float wishSpeed = Engine::Magnitude(wish);
    if (wishSpeed > a.maxSpeed && wishSpeed > 0.0f)
        wish *= a.maxSpeed / wishSpeed;
    _agents[static_cast<size_t>(self)].crowded = !neighbours.empty();
    if (neighbours.empty())
        return wish;
    _near.clear();
    for (int other : neighbours)
    {
        const RvoAgent& b = _agents[static_cast<size_t>(other)];
        Engine::Vector2 offset = b.position - a.position;
        float reach = a.radius + b.radius;
        _near.push_back({offset, b.velocity, Engine::Dot(offset, offset) - reach * reach, b.locked});
    }

    // Samples laid out in the agent's own frame (forward along its wish), so two agents meeting
    // head on both turn to their own right instead of into each other.
    Engine::Vector2 forward = wishSpeed > 1e-5f ? wish / wishSpeed : Engine::Vector2(0.0f, 1.0f);
    Engine::Vector2 right(forward.y, -forward.x);
    Engine::Vector2 bestVelocity(0.0f);
    float bestPenalty = Infinity;
    // A candidate wins only with a penalty below the best so far. Its distance from the wish is a floor
    // under its penalty, so one whose distance is not below the best is passed over untested, and its test
    // ends at a collision soon enough to lose already (see TimeToCollision). Both are decided on the same
    // float sums the whole test makes, so the choice is the one testing every candidate in full gives.
    auto consider = [&](const Engine::Vector2& v)
    {
        const float distance = Engine::Distance(v, wish);
        if (!(distance < bestPenalty))
            return;
        const float tc = TimeToCollision(a, v, distance, bestPenalty);
        float penalty = distance;
        if (tc < timeHorizon)
            penalty += CollisionTerm(tc);
        if (penalty < bestPenalty)
        {
            bestPenalty = penalty;
            bestVelocity = v;
        }
    };
    consider(wish);
    const std::array<SampleTurn, SampleDirections>& turns = SampleTurns();
    for (int ring = SampleRings; ring >= 1; --ring)
    {
        float speed = a.maxSpeed * static_cast<float>(ring) / SampleRings;
        for (const SampleTurn& turn : turns)
        {
            Engine::Vector2 direction = forward * turn.Cos + right * turn.Sin;
            consider(direction * speed);
        }
    }
    consider(Engine::Vector2(0.0f));
    return bestVelocity;
}

} // namespace Platform
