#include "platform/pathfinding/RvoSimulator.h"

#include <array>
#include <cmath>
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
    for (size_t i = 0; i < _agents.size(); ++i)
        if (_used[i] != 0)
            _chosen[i] = _agents[i].locked ? _agents[i].desiredVelocity : ChooseVelocity(static_cast<int>(i));
    for (size_t i = 0; i < _agents.size(); ++i)
        if (_used[i] != 0)
            _agents[i].velocity = _chosen[i];
}

float RvoSimulator::TimeToCollision(int self, const Engine::Vector2& candidate) const
{
    const RvoAgent& a = _agents[static_cast<size_t>(self)];
    float best = Infinity;
    for (int other : _neighbours)
    {
        const RvoAgent& b = _agents[static_cast<size_t>(other)];
        // Reciprocal: each side takes half of the turn, unless the other will not move aside.
        Engine::Vector2 relative = b.locked ? candidate - b.velocity : 2.0f * candidate - a.velocity - b.velocity;
        Engine::Vector2 offset = b.position - a.position;
        float reach = a.radius + b.radius;
        float c = Engine::Dot(offset, offset) - reach * reach;
        float approach = Engine::Dot(offset, relative);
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
            best = t;
    }
    return best;
}

Engine::Vector2 RvoSimulator::ChooseVelocity(int self)
{
    const RvoAgent& a = _agents[static_cast<size_t>(self)];
    std::vector<int>& neighbours = _neighbours;
    neighbours.clear();
    float range = neighbourDistance * neighbourDistance;
    for (size_t j = 0; j < _agents.size(); ++j)
        if (static_cast<int>(j) != self && _used[j] != 0 &&
            Engine::SqrMagnitude(_agents[j].position - a.position) < range)
            neighbours.push_back(static_cast<int>(j));

    Engine::Vector2 wish = a.desiredVelocity;
    float wishSpeed = Engine::Magnitude(wish);
    if (wishSpeed > a.maxSpeed && wishSpeed > 0.0f)
        wish *= a.maxSpeed / wishSpeed;
    _agents[static_cast<size_t>(self)].crowded = !neighbours.empty();
    if (neighbours.empty())
        return wish;

    // Samples laid out in the agent's own frame (forward along its wish), so two agents meeting
    // head on both turn to their own right instead of into each other.
    Engine::Vector2 forward = wishSpeed > 1e-5f ? wish / wishSpeed : Engine::Vector2(0.0f, 1.0f);
    Engine::Vector2 right(forward.y, -forward.x);
    Engine::Vector2 bestVelocity(0.0f);
    float bestPenalty = Infinity;
    auto consider = [&](const Engine::Vector2& v)
    {
        float tc = TimeToCollision(self, v);
        float penalty = Engine::Distance(v, wish);
        if (tc < timeHorizon)
            penalty += tc > 1e-6f ? CollisionWeight / tc : 1e6f;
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
