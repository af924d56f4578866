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

void AgentAreaIndex::Look(size_t i, const Engine::Vector3& position, std::vector<int>& found)
{
    AreaGrid::Clearance clearance;
    _grid.AreasAt(position, found, clearance);
    _tested[i] = position;
    _anywhere2[i] = clearance.Anywhere * clearance.Anywhere;
    _cell[i] = clearance.Cell;
    _inCell2[i] = clearance.InCell * clearance.InCell;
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
    if (!_valid || _tested.size() != count || members.size() != areas.size())
    {
        _touched.assign(members.size(), 1);
        _tested.resize(count);
        _anywhere2.resize(count);
        _cell.resize(count);
        _inCell2.resize(count);
        _areas.resize(count);
        for (std::vector<int>& list : members)
            list.clear();
        for (size_t i = 0; i < count; ++i)
        {
            std::vector<int>& own = _areas[i];
            own.clear();
            Look(i, positions[i], own);
            for (int area : own)
                if (static_cast<size_t>(area) < members.size())
                    members[static_cast<size_t>(area)].push_back(static_cast<int>(i));
        }
        _valid = true;
        return;
    }
    _touched.assign(members.size(), 0);

    const Engine::Vector3* position = positions.data();
    const Engine::Vector3* tested = _tested.data();
    const float* anywhere2 = _anywhere2.data();
    for (size_t i = 0; i < count; ++i)
    {
        const Engine::Vector3 moved = position[i] - tested[i];
        const float moved2 = Engine::Dot(moved, moved);
        if (moved2 < anywhere2[i] ||
            (moved2 < _inCell2[i] ? _grid.CellIndexOf(position[i]) == _cell[i] : SameBits(position[i], tested[i])))
            continue;
        _found.clear();
        Look(i, position[i], _found);
        std::vector<int>& own = _areas[i];
        if (SameList(_found, own))
            continue;
        // Both ascending: walk them together, taking the agent out of the areas it left and into the
        // ones it entered, in place in each ascending member list.
        const int self = static_cast<int>(i);
        size_t a = 0;
        size_t b = 0;
        while (a < own.size() || b < _found.size())
        {
            if (b == _found.size() || (a < own.size() && own[a] < _found[b]))
            {
                const auto area = static_cast<size_t>(own[a++]);
                _touched[area] = 1;
                std::vector<int>& list = members[area];
                const auto at = std::lower_bound(list.begin(), list.end(), self);
                if (at != list.end() && *at == self)
                    list.erase(at);
            }
            else if (a == own.size() || _found[b] < own[a])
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
        own.swap(_found);
    }
}
