#pragma once
// Which areas hold each distance-check agent, kept from one pass to the next. Each agent stands in a block
// of cells of an AreaGrid over the areas (the cell it was placed in and the cells one step around it): only
// the areas those cells list can hold it while it stays in the block, so each area keeps the agents whose
// blocks list it, and each pass tests every area against just those, in one sweep over the areas; an agent
// that left its block is placed again. Who left is found as the positions are sampled, if the owner samples them
// one by one as it reads them. An area whose query changes is kept out of the grid's cells from then on (its
// index keeps the mark while areas come and go) and tested for every agent, so the grid is rebuilt only when
// a resting area starts to move or the count of areas changes. The per-area
// member lists (ascending, as the comparison with the last members reads them) are edited only where an
// agent came in or went out. Owned by DistanceCheckSystem, which runs it at the end of each frame; one
// thread at a time.

#include "GeneralTools/DistanceCheckSystem/AreaGrid.h"

#include <span>
#include <vector>
#include <xmmintrin.h>

class AgentAreaIndex
{
    struct Span;

public:
    // The agent slots were renumbered: the next pass tests every agent and refills every member list.
    void Invalidate() { _valid = false; }
    // Frees everything; the next pass starts afresh.
    void Clear();

    // Leaves members[a] holding the index of every agent inside area a, ascending. positions[i] is agent
    // i; areas[a] the query of area a. Between passes nobody else may change `members`, unless the index
    // is invalidated. `requeried` false promises that no query changed since the last Update (same count,
    // same values), which spares comparing them.
    void Update(std::span<const Engine::Vector3> positions, std::span<const QueryBatchParams> areas,
                std::span<std::vector<int>> members, bool requeried = true);
    // Takes the positions for an Update that takes none, one by one while each is at hand: Sample(i,
    // position) for every agent i below the count BeginSampling was given. Finding here who left its block
    // spares that Update a pass over the agents. A local of the caller's loop, so that what it reads stays
    // in registers; the index must outlive it and not change meanwhile.
    class Sampler
    {
    public:
        void Sample(size_t i, const Engine::Vector3& position);

    private:
        friend class AgentAreaIndex;
        AreaGrid::Point* _points = nullptr;
        const Span* _spans = nullptr;
        size_t _spanCount = 0;
        __m128 _low;
        __m128 _scale;
        std::vector<size_t>* _left = nullptr;
    };
    Sampler BeginSampling(size_t count);
    // Update from the positions last sampled, which stand for the agents positions[i] would.
    void Update(std::span<const QueryBatchParams> areas, std::span<std::vector<int>> members, bool requeried = true);
    // Whether the last Update changed (or refilled) members[area].
    bool Touched(size_t area) const { return area >= _touched.size() || _touched[area] != 0; }
    // The areas the last Update changed (or refilled), ascending.
    std::span<const int> TouchedAreas() const { return _touchedAreas; }

    // One agent put into (Joined) or taken out of an area's members.
    struct Edit
    {
        int Area = 0;
        bool Joined = false;
        int Agent = 0;
    };
    // Whether the last Update emptied and refilled every member list; its edits are not kept then.
    bool Refilled() const { return _refilled; }
    // The edits the last Update made to members[area], unless it refilled the lists: removals first, then
    // by agent. An agent is taken out of or put into a list once at most in one Update.
    std::span<const Edit> EditsOf(size_t area) const
    {
        if (_refilled || area + 1 >= _editStart.size())
            return {};
        return {_grouped.data() + _editStart[area], static_cast<size_t>(_editStart[area + 1] - _editStart[area])};
    }

private:
    // Puts agent i in the block around its point: out of the areas its last block listed and this one
    // does not (out of their members too where it was inside), and into the ones this block adds.
    void Place(size_t i, std::span<std::vector<int>> members);
    // Builds the grid for `areas`, to be filled afresh.
    void BuildGrid(std::span<const QueryBatchParams> areas);

    // Edit members[area] and note it.
    void Join(std::vector<int>& list, int area, int agent);
    void Leave(std::vector<int>& list, int area, int agent);

    AreaGrid _grid;
    // The queries the grid stands for, and per area whether it changed since the count of areas last did
    // (such an area is kept out of the grid's cells).
    std::vector<QueryBatchParams> _gridAreas;
    std::vector<char> _moving;
    bool _valid = false;
    // Per agent, the cell its block is centred on (Centre[0] < 0 for a block off the grid), and the
    // block's areas: _blockPool[First .. First + Count), First < 0 for no block yet.
    struct Block
    {
        int Centre[3] = {-1, 0, 0};
        int First = -1;
        int Count = 0;
    };
    std::vector<Block> _blocks;
    // Per agent, where in cell units ((point - grid min) * inverse cell size, as CellPlace scales it) it
    // stays in its block: Low <= t < High on every axis. The fourth lane passes for an agent on the grid
    // and fails for one off it, which is then looked at apart.
    struct alignas(16) Span
    {
        float Low[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float High[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Span> _spans;
    // The grid's mapping to cell units, as CellPlace takes it: (point - low) * scale, lane for lane.
    alignas(16) float _cellLow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    alignas(16) float _cellScale[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Per axis, the cell count, and the float just above it: t < that where t <= the count.
    int _cellCounts[3] = {0, 0, 0};
    float _cellsUpTo[3] = {0.0f, 0.0f, 0.0f};
    // The agents the sampling found outside their spans, ascending.
    std::vector<size_t> _left;
    // The areas of the block with a key (a cell's number, CellCount() off the grid), gathered the first
    // time an agent is placed in it: _blockPool[First .. First + Count); First < 0 while not gathered.
    struct BlockList
    {
        int First = -1;
        int Count = 0;
    };
    BlockList BlockAreas(int key, const int* index, size_t memberCount);
    std::vector<BlockList> _blockLists;
    std::vector<int> _blockPool;
    // Per area, the agents whose blocks list it, each as its index times 16, plus one where it was inside
    // at the last pass, as AreaGrid::RetestAll reads them: _nearRuns[area] in one pool, so that the pass
    // reads it in one sweep, with room up to _nearRoom[area] (a multiple of four) filled with _nowhere.
    // _nearSpare counts the pool's room no list holds.
    std::span<int> Near(size_t area)
    {
        const AreaGrid::EntryRun& run = _nearRuns[area];
        return {_nearPool.data() + run.First, static_cast<size_t>(run.Count)};
    }
    void AddNear(size_t area, int entry);
    // Takes out the entry at _nearPool[at], of area `area`.
    void RemoveNear(size_t area, size_t at);
    // Lays the lists out again in area order, each with a little room.
    void PackNear();
    std::vector<AreaGrid::EntryRun> _nearRuns;
    std::vector<int> _nearRoom;
    std::vector<int> _nearPool;
    int _nearSpare = 0;
    // The entry of the point after the agents' (a NaN, which no area holds).
    int _nowhere = 0;
    // The positions of this pass, as sampled, in the layout RetestAll loads, and the NaN after them.
    std::vector<AreaGrid::Point> _points;
    size_t _sampled = 0;
    std::vector<AreaGrid::Crossing> _crossed;
    // Marks for gathering a block's areas once each.
    std::vector<unsigned> _seen;
    unsigned _stamp = 0;
    std::vector<char> _touched;
    std::vector<int> _touchedAreas;
    bool _refilled = true;
    // The edits as made, then by area: _grouped[_editStart[area] .. _editStart[area + 1]).
    void GroupEdits(size_t areaCount);
    std::vector<Edit> _edits;
    std::vector<Edit> _grouped;
    std::vector<int> _editStart;
    std::vector<int> _editFill;
};

inline void AgentAreaIndex::Sampler::Sample(size_t i, const Engine::Vector3& position)
{
    // Stored whole: a load of four floats just written one by one would wait for the stores.
    const __m128 point = _mm_setr_ps(position.x, position.y, position.z, 0.0f);
    _mm_store_ps(&_points[i].X, point);
    // Spans from before the agents were renumbered: the Update fills afresh anyway.
    if (i >= _spanCount)
        return;
    // In cell units, against the span, the three axes at once; a NaN fails in its lane, as does the
    // fourth lane of an agent off the grid, which the Update looks at again.
    const Span& span = _spans[i];
    const __m128 t = _mm_mul_ps(_mm_sub_ps(point, _low), _scale);
    const __m128 within = _mm_and_ps(_mm_cmpge_ps(t, _mm_load_ps(span.Low)), _mm_cmplt_ps(t, _mm_load_ps(span.High)));
    if (_mm_movemask_ps(within) != 0xF)
        _left->push_back(i);
}
