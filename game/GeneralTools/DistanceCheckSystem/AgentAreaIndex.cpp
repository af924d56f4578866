#include "GeneralTools/DistanceCheckSystem/AgentAreaIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace
{
bool SameBits(const Engine::Vector3& a, const Engine::Vector3& b)
{
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// A short list, mostly empty or of one: a loop beats the library compare here.
bool SameList(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
} // namespace

void AgentAreaIndex::Look(Agent& agent, const Engine::Vector3& position, std::vector<int>& found) const
{
    float clearance = 0.0f;
    _grid.AreasAt(position, found, agent.Cell, clearance);
    agent.Tested = position;
    agent.Clearance2 = clearance * clearance;
}

void AgentAreaIndex::Clear()
{
    *this = AgentAreaIndex();
}

void AgentAreaIndex::Update(std::span<const Engine::Vector3> positions, std::span<const QueryBatchParams> areas,
                            std::span<std::vector<int>> members)
{
    // The records hold only 4-byte fields, so no padding takes part in the comparison; an empty span may
    // carry a null pointer, which memcmp must not see.
    if (areas.size() != _gridAreas.size() ||
        (!areas.empty() && std::memcmp(areas.data(), _gridAreas.data(), areas.size() * sizeof(QueryBatchParams)) != 0))
    {
        _grid.Build(areas);
        _gridAreas.assign(areas.begin(), areas.end());
        _valid = false;
    }
    const size_t count = positions.size();
    if (!_valid || _agents.size() != count || members.size() != areas.size())
    {
        _touched.assign(members.size(), 1);
        _agents.resize(count);
        for (std::vector<int>& list : members)
            list.clear();
        for (size_t i = 0; i < count; ++i)
        {
            Agent& agent = _agents[i];
            agent.Areas.clear();
            Look(agent, positions[i], agent.Areas);
            for (int area : agent.Areas)
                if (static_cast<size_t>(area) < members.size())
                    members[static_cast<size_t>(area)].push_back(static_cast<int>(i));
        }
        _valid = true;
        return;
    }
    _touched.assign(members.size(), 0);

    for (size_t i = 0; i < count; ++i)
    {
        Agent& agent = _agents[i];
        const Engine::Vector3& position = positions[i];
        const Engine::Vector3 moved = position - agent.Tested;
        if (Engine::Dot(moved, moved) < agent.Clearance2 ? _grid.CellIndexOf(position) == agent.Cell
                                                         : SameBits(position, agent.Tested))
            continue;
        _found.clear();
        Look(agent, position, _found);
        if (SameList(_found, agent.Areas))
            continue;
        // Both ascending: walk them together, taking the agent out of the areas it left and into the
        // ones it entered, in place in each ascending member list.
        const int self = static_cast<int>(i);
        size_t a = 0;
        size_t b = 0;
        while (a < agent.Areas.size() || b < _found.size())
        {
            if (b == _found.size() || (a < agent.Areas.size() && agent.Areas[a] < _found[b]))
            {
                const auto area = static_cast<size_t>(agent.Areas[a++]);
                _touched[area] = 1;
                std::vector<int>& list = members[area];
                const auto at = std::lower_bound(list.begin(), list.end(), self);
                if (at != list.end() && *at == self)
                    list.erase(at);
            }
            else if (a == agent.Areas.size() || _found[b] < agent.Areas[a])
            {
                const auto area = static_cast<size_t>(_found[b++]);
                _touched[area] = 1;
                std::vector<int>& list = members[area];
                list.insert(std::lower_bound(list.begin(), list.end(), self), self);
            }
            else
            {
                ++a;
                ++b;
            }
        }
        agent.Areas.swap(_found);
    }
}
