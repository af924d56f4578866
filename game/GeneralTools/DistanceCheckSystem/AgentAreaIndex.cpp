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
    _touched[static_cast<size_t>(area)] = 1;
    if (!_refilled)
        _edits.push_back({area, true, agent});
}

void AgentAreaIndex::Leave(std::vector<int>& list, int area, int agent)
{
    const auto at = std::lower_bound(list.begin(), list.end(), agent);
    if (at == list.end() || *at != agent)
        return;
    list.erase(at);
    _touched[static_cast<size_t>(area)] = 1;
    if (!_refilled)
        _edits.push_back({area, false, agent});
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
            const std::span<int> near = Near(area);
            const auto at = std::find_if(near.begin(), near.end(), [&](int entry) { return entry >> 4 == self; });
            if ((*at & 1) != 0)
                Leave(members[area], static_cast<int>(area), self);
            RemoveNear(area, static_cast<size_t>(&*at - _nearPool.data()));
        }
        else if (a == before.size() || after[b] < before[a])
            AddNear(static_cast<size_t>(after[b++]), self * 16);
        else
        {
            ++a;
            ++b;
        }
    }
}

void AgentAreaIndex::AddNear(size_t area, int entry)
{
    AreaGrid::EntryRun& run = _nearRuns[area];
    int& room = _nearRoom[area];
    if (run.Count == room)
    {
        // Moved to the end with room to grow; the pool is packed again once its spare room outweighs its use.
        const int grown = std::max(8, room * 2);
        const auto first = static_cast<int>(_nearPool.size());
        _nearPool.resize(_nearPool.size() + static_cast<size_t>(grown), _nowhere);
        std::copy_n(_nearPool.begin() + run.First, run.Count, _nearPool.begin() + first);
        _nearSpare += room;
        run.First = first;
        room = grown;
    }
    _nearPool[static_cast<size_t>(run.First + run.Count++)] = entry;
}

void AgentAreaIndex::RemoveNear(size_t area, size_t at)
{
    AreaGrid::EntryRun& run = _nearRuns[area];
    const auto last = static_cast<size_t>(run.First + run.Count - 1);
    _nearPool[at] = _nearPool[last];
    _nearPool[last] = _nowhere;
    --run.Count;
}

void AgentAreaIndex::PackNear()
{
    std::vector<int> packed;
    packed.reserve(_nearPool.size() - static_cast<size_t>(_nearSpare));
    for (size_t area = 0; area < _nearRuns.size(); ++area)
    {
        AreaGrid::EntryRun& run = _nearRuns[area];
        const auto first = static_cast<int>(packed.size());
        packed.insert(packed.end(), _nearPool.begin() + run.First, _nearPool.begin() + run.First + run.Count);
        // Room for a few more, so that agents coming and going do not move the list at once.
        _nearRoom[area] = (std::max(4, run.Count + run.Count / 2) + 3) & ~3;
        packed.resize(static_cast<size_t>(first + _nearRoom[area]), _nowhere);
        run.First = first;
    }
    _nearPool.swap(packed);
    _nearSpare = 0;
}

AgentAreaIndex::Sampler AgentAreaIndex::BeginSampling(size_t count)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    _points.resize(count + 1);
    _points[count] = {nan, nan, nan, 0.0f};
    _sampled = count;
    _left.clear();
    Sampler sampler;
    sampler._points = _points.data();
    sampler._spans = _spans.data();
    sampler._spanCount = _spans.size();
    sampler._low = _mm_load_ps(_cellLow);
    sampler._scale = _mm_load_ps(_cellScale);
    sampler._left = &_left;
    return sampler;
}

void AgentAreaIndex::Update(std::span<const Engine::Vector3> positions, std::span<const QueryBatchParams> areas,
                            std::span<std::vector<int>> members, bool requeried)
{
    Sampler sampler = BeginSampling(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        sampler.Sample(i, positions[i]);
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
        // Areas come at the end and go by the last one taking the freed place: most keep their index, and
        // one seen moving mostly moves on. Its mark is kept, or each would cost a rebuild of its own as it is
        // seen moving again; a mark on an area that now rests only has it tested for every agent.
        _moving.resize(areas.size(), 0);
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
    const size_t count = _sampled;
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
        _nowhere = static_cast<int>(count) * 16;
        _nearRuns.assign(members.size(), AreaGrid::EntryRun{});
        _nearRoom.assign(members.size(), 0);
        _nearPool.clear();
        _nearSpare = 0;
        for (size_t i = 0; i < count; ++i)
            Place(i, members);
        _valid = true;
    }
    else
    {
        _touched.assign(members.size(), 0);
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

    _crossed.clear();
    _grid.RetestAll(_nearRuns, _nearPool, _points.data(), _crossed);
    // The member lists lie apart on the heap, and few change: all are started on their way first.
    for (const AreaGrid::Crossing& crossing : _crossed)
        __builtin_prefetch(members[static_cast<size_t>(crossing.Area)].data());
    for (const AreaGrid::Crossing& crossing : _crossed)
    {
        const int entry = _nearPool[static_cast<size_t>(crossing.At)];
        std::vector<int>& list = members[static_cast<size_t>(crossing.Area)];
        if ((entry & 1) != 0)
            Join(list, crossing.Area, entry >> 4);
        else
            Leave(list, crossing.Area, entry >> 4);
    }
    if (_nearSpare > static_cast<int>(_nearPool.size() / 2))
        PackNear();
    GroupEdits(members.size());
}

void AgentAreaIndex::GroupEdits(size_t areaCount)
{
    // By area in one counting pass, which also lists the edited areas in order; each area's few edits are
    // then put in order where they stand.
    _editStart.assign(areaCount + 1, 0);
    for (const Edit& edit : _edits)
        ++_editStart[static_cast<size_t>(edit.Area) + 1];
    if (!_refilled)
        _touchedAreas.resize(areaCount);
    size_t touched = 0;
    for (size_t area = 0; area < areaCount; ++area)
    {
        if (!_refilled)
        {
            _touchedAreas[touched] = static_cast<int>(area);
            touched += _editStart[area + 1] != 0 ? 1 : 0;
        }
        _editStart[area + 1] += _editStart[area];
    }
    if (!_refilled)
        _touchedAreas.resize(touched);
    _editFill.assign(_editStart.begin(), _editStart.end() - 1);
    _grouped.resize(_edits.size());
    for (const Edit& edit : _edits)
        _grouped[static_cast<size_t>(_editFill[static_cast<size_t>(edit.Area)]++)] = edit;
    const auto before = [](const Edit& a, const Edit& b)
    { return a.Joined != b.Joined ? b.Joined : a.Agent < b.Agent; };
    for (const int area : _touchedAreas)
    {
        const auto first = _grouped.begin() + _editStart[static_cast<size_t>(area)];
        const auto last = _grouped.begin() + _editStart[static_cast<size_t>(area) + 1];
        for (auto i = first + (first != last ? 1 : 0); i < last; ++i)
            for (auto j = i; j > first && before(*j, *(j - 1)); --j)
                std::iter_swap(j, j - 1);
    }
}
