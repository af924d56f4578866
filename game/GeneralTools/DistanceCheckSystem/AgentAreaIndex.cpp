#include "GeneralTools/DistanceCheckSystem/AgentAreaIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <numeric>

void AgentAreaIndex::Join(std::vector<int>& list, int area, int agent)
{
    list.insert(std::lower_bound(list.begin(), list.end(), agent), agent);
    Touch(area);
    if (!_refilled)
        _edits.push_back({area, true, agent});
}

void AgentAreaIndex::Leave(std::vector<int>& list, int area, int agent)
{
    const auto at = std::lower_bound(list.begin(), list.end(), agent);
    if (at == list.end() || *at != agent)
        return;
    list.erase(at);
    Touch(area);
    if (!_refilled)
        _edits.push_back({area, false, agent});
}

void AgentAreaIndex::Touch(int area)
{
    char& touched = _touched[static_cast<size_t>(area)];
    if (touched == 0)
        _touchedAreas.push_back(area);
    touched = 1;
}

void AgentAreaIndex::Clear()
{
    *this = AgentAreaIndex();
}

AgentAreaIndex::BlockList AgentAreaIndex::BlockAreas(int key, const int* index, size_t memberCount)
{
    BlockList& list = _blockLists[static_cast<size_t>(key)];
    if (list.First < 0)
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
        list.First = static_cast<int>(first);
        list.Count = static_cast<int>(_blockPool.size() - first);
    }
    return list;
}

void AgentAreaIndex::Place(size_t i, std::span<std::vector<int>> members)
{
    const Engine::Vector3 position(_points[i].X, _points[i].Y, _points[i].Z);
    Block& block = _blocks[i];
    const Block last = block;
    int index[3];
    int cell = 0;
    const bool onGrid = _grid.CellPlace(position, index, cell);
    block.Centre[0] = onGrid ? index[0] : -1;
    block.Centre[1] = onGrid ? index[1] : 0;
    block.Centre[2] = onGrid ? index[2] : 0;
    const BlockList list = BlockAreas(onGrid ? cell : _grid.CellCount(), onGrid ? index : nullptr, members.size());
    block.First = list.First;
    block.Count = list.Count;
    // CellPlace's index along an axis is min(int(t), cells - 1) for 0 <= t <= cells, so it lies within one
    // of the centre's c exactly when max(c - 1, 0) <= t and t < c + 2, or t <= cells where c + 1 reaches
    // the last cell: the bounds are whole numbers, exact in floats.
    Span& span = _spans[i];
    span = Span{};
    if (onGrid)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            span.Low[axis] = static_cast<float>(std::max(index[axis] - 1, 0));
            span.High[axis] =
                index[axis] + 2 >= _cellCounts[axis] ? _cellsUpTo[axis] : static_cast<float>(index[axis] + 2);
        }
        span.Low[3] = 0.0f;
        span.High[3] = 1.0f;
    }
    // Taken after the gathering above, which may move the pool.
    const std::span<const int> after(_blockPool.data() + block.First, static_cast<size_t>(block.Count));
    const std::span<const int> before =
        last.First >= 0 ? std::span<const int>(_blockPool.data() + last.First, static_cast<size_t>(last.Count))
                        : std::span<const int>();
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
            const auto at = std::find_if(near.begin(), near.end(), [&](int entry) { return entry >> 4 == self; });
            if ((*at & 1) != 0)
                Leave(members[area], static_cast<int>(area), self);
            *at = near.back();
            near.pop_back();
        }
        else if (a == before.size() || after[b] < before[a])
        {
            const auto area = static_cast<size_t>(after[b++]);
            _near[area].push_back(self * 16);
        }
        else
        {
            ++a;
            ++b;
        }
    }
}

void AgentAreaIndex::BeginSampling(size_t count)
{
    _points.resize(count);
    _left.clear();
}

void AgentAreaIndex::Update(std::span<const Engine::Vector3> positions, std::span<const QueryBatchParams> areas,
                            std::span<std::vector<int>> members, bool requeried)
{
    BeginSampling(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        Sample(i, positions[i]);
    Update(areas, members, requeried);
}

void AgentAreaIndex::BuildGrid(std::span<const QueryBatchParams> areas)
{
    _grid.Build(areas, _moving);
    _valid = false;
    Engine::Vector3 gridMin;
    Engine::Vector3 inverse;
    int cells[3];
    _grid.CellMapping(gridMin, inverse, cells);
    for (int axis = 0; axis < 3; ++axis)
    {
        _cellLow[axis] = gridMin[axis];
        _cellScale[axis] = inverse[axis];
        _cellCounts[axis] = cells[axis];
        _cellsUpTo[axis] = std::nextafter(static_cast<float>(cells[axis]), std::numeric_limits<float>::infinity());
    }
}

void AgentAreaIndex::Update(std::span<const QueryBatchParams> areas, std::span<std::vector<int>> members,
                            bool requeried)
{
    // The records hold only 4-byte fields, so no padding takes part in the comparison; an empty span may
    // carry a null pointer, which memcmp must not see.
    if (areas.size() != _gridAreas.size())
    {
        _moving.assign(areas.size(), 0);
        BuildGrid(areas);
        _gridAreas.assign(areas.begin(), areas.end());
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
            BuildGrid(areas);
    }
    const size_t count = _points.size();
    _edits.clear();
    _refilled = !_valid || _blocks.size() != count || members.size() != areas.size();
    if (_refilled)
    {
        // Afresh: nothing holds anyone, and every agent is placed.
        _touched.assign(members.size(), 1);
        _touchedAreas.resize(members.size());
        std::iota(_touchedAreas.begin(), _touchedAreas.end(), 0);
        for (std::vector<int>& list : members)
            list.clear();
        _blocks.assign(count, Block{});
        _spans.assign(count, Span{});
        _blockLists.assign(static_cast<size_t>(_grid.CellCount()) + 1, BlockList{});
        _blockPool.clear();
        _near.assign(members.size(), {});
        for (size_t i = 0; i < count; ++i)
            Place(i, members);
        _valid = true;
    }
    else
    {
        _touched.assign(members.size(), 0);
        _touchedAreas.clear();
        Engine::Vector3 gridMin;
        Engine::Vector3 inverse;
        int cells[3];
        _grid.CellMapping(gridMin, inverse, cells);
        const __m128 far =
            _mm_setr_ps(static_cast<float>(cells[0]), static_cast<float>(cells[1]), static_cast<float>(cells[2]), 0.0f);
        // Without cells every point is off the grid.
        const bool gridless = cells[0] == 0;
        for (const size_t i : _left)
        {
            // Off the grid, the agent stays put while it stays off (as CellPlace finds: a NaN is off).
            const __m128 t =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(&_points[i].X), _mm_load_ps(_cellLow)), _mm_load_ps(_cellScale));
            if (_blocks[i].Centre[0] < 0 && (gridless || _mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(t, _mm_setzero_ps()),
                                                                                    _mm_cmple_ps(t, far))) != 0xF))
                continue;
            Place(i, members);
        }
    }
    // Taken: an Update without a sampling in between finds everyone where they were.
    _left.clear();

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
        for (int j : _changed)
        {
            const int entry = near[static_cast<size_t>(j)];
            if ((entry & 1) != 0)
                Join(members[area], static_cast<int>(area), entry >> 4);
            else
                Leave(members[area], static_cast<int>(area), entry >> 4);
        }
    }
    std::sort(_touchedAreas.begin(), _touchedAreas.end());
    std::sort(_edits.begin(), _edits.end(),
              [](const Edit& a, const Edit& b)
              {
                  if (a.Area != b.Area)
                      return a.Area < b.Area;
                  if (a.Joined != b.Joined)
                      return b.Joined;
                  return a.Agent < b.Agent;
              });
}
