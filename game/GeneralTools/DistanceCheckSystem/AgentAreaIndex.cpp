#include "GeneralTools/DistanceCheckSystem/AgentAreaIndex.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>

namespace
{
void Join(std::vector<int>& list, int agent)
{
    list.insert(std::lower_bound(list.begin(), list.end(), agent), agent);
}

void Leave(std::vector<int>& list, int agent)
{
    const auto at = std::lower_bound(list.begin(), list.end(), agent);
    if (at != list.end() && *at == agent)
        list.erase(at);
}
} // namespace

void AgentAreaIndex::Clear()
{
    *this = AgentAreaIndex();
}

std::span<const int> AgentAreaIndex::BlockAreas(int key, const int* index, size_t memberCount)
{
    const auto slot = static_cast<size_t>(key);
    if (_blockFirst[slot] < 0)
    {
        if (++_stamp == 0)
        {
            _seen.assign(_seen.size(), 0);
            _stamp = 1;
        }
        const size_t first = _blockPool.size();
        _grid.AreasAround(index, _blockPool, _seen, _stamp);
        // Areas past the member lists are not followed.
        while (_blockPool.size() > first && static_cast<size_t>(_blockPool.back()) >= memberCount)
            _blockPool.pop_back();
        _blockFirst[slot] = static_cast<int>(first);
        _blockCount[slot] = static_cast<int>(_blockPool.size() - first);
    }
    return {_blockPool.data() + _blockFirst[slot], static_cast<size_t>(_blockCount[slot])};
}

void AgentAreaIndex::Place(size_t i, const Engine::Vector3& position, std::span<std::vector<int>> members)
{
    Block& block = _blocks[i];
    const Block last = block;
    int index[3];
    int cell = 0;
    const bool onGrid = _grid.CellPlace(position, index, cell);
    block.Centre[0] = onGrid ? index[0] : -1;
    block.Centre[1] = onGrid ? index[1] : 0;
    block.Centre[2] = onGrid ? index[2] : 0;
    block.Key = onGrid ? cell : _grid.CellCount();
    // The new block's areas first: gathering them may move the pool, the last block's are gathered already.
    const std::span<const int> after = BlockAreas(block.Key, onGrid ? index : nullptr, members.size());
    const std::span<const int> before =
        last.Key >= 0 ? BlockAreas(last.Key, last.Centre, members.size()) : std::span<const int>();
    const int self = static_cast<int>(i);
    // Both ascending: walk them together. An area the new block does not list cannot hold the agent now;
    // an area it adds takes it as not inside, and the pass tests it there.
    size_t a = 0;
    size_t b = 0;
    while (a < before.size() || b < after.size())
    {
        if (b == after.size() || (a < before.size() && before[a] < after[b]))
        {
            const auto area = static_cast<size_t>(before[a++]);
            std::vector<int>& near = _near[area];
            const auto at = std::find_if(near.begin(), near.end(), [&](int entry) { return entry >> 1 == self; });
            if ((*at & 1) != 0)
            {
                Leave(members[area], self);
                _touched[area] = 1;
            }
            *at = near.back();
            near.pop_back();
        }
        else if (a == before.size() || after[b] < before[a])
        {
            const auto area = static_cast<size_t>(after[b++]);
            _near[area].push_back(self * 2);
        }
        else
        {
            ++a;
            ++b;
        }
    }
}

void AgentAreaIndex::Update(std::span<const Engine::Vector3> positions, std::span<const QueryBatchParams> areas,
                            std::span<std::vector<int>> members, bool requeried)
{
    // The records hold only 4-byte fields, so no padding takes part in the comparison; an empty span may
    // carry a null pointer, which memcmp must not see.
    if (areas.size() != _gridAreas.size())
    {
        _moving.assign(areas.size(), 0);
        _grid.Build(areas, _moving);
        _gridAreas.assign(areas.begin(), areas.end());
        _valid = false;
    }
    else if (requeried && !areas.empty() &&
             std::memcmp(areas.data(), _gridAreas.data(), areas.size() * sizeof(QueryBatchParams)) != 0)
    {
        // An area that changed its query is one that moves: from then on it stays out of the cells and is
        // tested for every agent, and only a newly moving area costs a rebuild.
        bool rebuild = false;
        for (size_t a = 0; a < areas.size(); ++a)
        {
            if (std::memcmp(&areas[a], &_gridAreas[a], sizeof(QueryBatchParams)) == 0)
                continue;
            _gridAreas[a] = areas[a];
            if (_moving[a] != 0)
                _grid.Replace(static_cast<int>(a), areas[a]);
            else
                rebuild = true;
            _moving[a] = 1;
        }
        if (rebuild)
        {
            _grid.Build(areas, _moving);
            _valid = false;
        }
    }
    const size_t count = positions.size();
    const Engine::Vector3* position = positions.data();
    if (!_valid || _blocks.size() != count || members.size() != areas.size())
    {
        // Afresh: nothing holds anyone, and every agent is placed.
        _touched.assign(members.size(), 1);
        for (std::vector<int>& list : members)
            list.clear();
        _blocks.assign(count, Block{});
        _blockFirst.assign(static_cast<size_t>(_grid.CellCount()) + 1, -1);
        _blockCount.assign(_blockFirst.size(), 0);
        _blockPool.clear();
        _near.assign(members.size(), {});
        for (size_t i = 0; i < count; ++i)
            Place(i, position[i], members);
        _valid = true;
        _points.resize(count);
        for (size_t i = 0; i < count; ++i)
            _points[i] = {position[i].x, position[i].y, position[i].z, 0.0f};
    }
    else
    {
        _touched.assign(members.size(), 0);
        _points.resize(count);
        // CellPlace and the test whether the agent is still within one cell of its block's centre, for the three
        // axes at once, lane for lane the same float and integer steps (a NaN fails the range test in its lane as
        // it does in CellPlace); the fourth lane always passes.
        Engine::Vector3 gridMin;
        Engine::Vector3 inverse;
        int cells[3];
        _grid.CellMapping(gridMin, inverse, cells);
        const __m128 low = _mm_setr_ps(gridMin.x, gridMin.y, gridMin.z, 0.0f);
        const __m128 scale = _mm_setr_ps(inverse.x, inverse.y, inverse.z, 0.0f);
        const __m128 far =
            _mm_setr_ps(static_cast<float>(cells[0]), static_cast<float>(cells[1]), static_cast<float>(cells[2]), 0.0f);
        const __m128i last = _mm_setr_epi32(cells[0] - 1, cells[1] - 1, cells[2] - 1, 0);
        const __m128i minusTwo = _mm_set1_epi32(-2);
        const __m128i two = _mm_set1_epi32(2);
        for (size_t i = 0; i < count; ++i)
        {
            // Stored whole: a load of four floats just written one by one would wait for the stores.
            const __m128 point = _mm_setr_ps(position[i].x, position[i].y, position[i].z, 0.0f);
            _mm_store_ps(&_points[i].X, point);
            const Block& block = _blocks[i];
            const __m128 t = _mm_mul_ps(_mm_sub_ps(point, low), scale);
            const bool onGrid =
                _mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(t, _mm_setzero_ps()), _mm_cmple_ps(t, far))) == 0xF;
            bool place;
            if (!onGrid || block.Centre[0] < 0)
                place = onGrid || block.Centre[0] >= 0;
            else
            {
                __m128i index = _mm_cvttps_epi32(t);
                const __m128i over = _mm_cmpgt_epi32(index, last);
                index = _mm_or_si128(_mm_andnot_si128(over, index), _mm_and_si128(over, last));
                const __m128i centre = _mm_setr_epi32(block.Centre[0], block.Centre[1], block.Centre[2], 0);
                const __m128i step = _mm_sub_epi32(index, centre);
                const __m128i near = _mm_and_si128(_mm_cmpgt_epi32(step, minusTwo), _mm_cmplt_epi32(step, two));
                place = _mm_movemask_ps(_mm_castsi128_ps(near)) != 0xF;
            }
            if (place)
                Place(i, position[i], members);
        }
    }

    // Each area's list lies apart on the heap: the one two areas ahead, and its record, are started on
    // their way.
    constexpr size_t ahead = 2;
    for (size_t area = 0; area < _near.size(); ++area)
    {
        if (area + ahead < _near.size())
        {
            __builtin_prefetch(_near[area + ahead].data());
            _grid.Prefetch(static_cast<int>(area + ahead));
        }
        std::vector<int>& near = _near[area];
        if (near.empty())
            continue;
        _changed.clear();
        _grid.Retest(static_cast<int>(area), near, _points.data(), _changed);
        if (_changed.empty())
            continue;
        _touched[area] = 1;
        for (int j : _changed)
        {
            const int entry = near[static_cast<size_t>(j)];
            if ((entry & 1) != 0)
                Join(members[area], entry >> 1);
            else
                Leave(members[area], entry >> 1);
        }
    }
}
