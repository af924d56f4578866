#pragma once
// Which areas hold each distance-check agent, kept from one pass to the next. Each agent stands in a block
// of cells of an AreaGrid over the areas (the cell it was placed in and the cells one step around it): only
// the areas those cells list can hold it while it stays in the block, so each area keeps the agents whose
// blocks list it, and each pass tests every area against just those, one area at a time; an agent that
// left its block is placed again. An area whose query changes is kept out of the grid's cells from then on
// and tested for every agent, so the grid is rebuilt only when a resting area starts to move. The per-area
// member lists (ascending, as the comparison with the last members reads them) are edited only where an
// agent came in or went out. Owned by DistanceCheckSystem, which runs it at the end of each frame; one
// thread at a time.

#include "GeneralTools/DistanceCheckSystem/AreaGrid.h"

#include <span>
#include <vector>

class AgentAreaIndex
{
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
    // Whether the last Update changed (or refilled) members[area].
    bool Touched(size_t area) const { return area >= _touched.size() || _touched[area] != 0; }

private:
    // Puts agent i in the block around `position`: out of the areas its last block listed and this one
    // does not (out of their members too where it was inside), and into the ones this block adds.
    void Place(size_t i, const Engine::Vector3& position, std::span<std::vector<int>> members);

    AreaGrid _grid;
    // The queries the grid stands for, and per area whether it changed since the count of areas last did
    // (such an area is kept out of the grid's cells).
    std::vector<QueryBatchParams> _gridAreas;
    std::vector<char> _moving;
    bool _valid = false;
    // Per agent, the cell its block is centred on (Centre[0] < 0 for a block off the grid), and which
    // block that is.
    struct Block
    {
        int Centre[3] = {-1, 0, 0};
        // The cell's number, CellCount() off the grid, -1 for no block yet.
        int Key = -1;
    };
    std::vector<Block> _blocks;
    // The areas of the block with a key, gathered the first time an agent is placed in it:
    // _blockPool[_blockFirst[key] .. + _blockCount[key]); _blockFirst[key] < 0 while not gathered.
    std::span<const int> BlockAreas(int key, const int* index, size_t memberCount);
    std::vector<int> _blockFirst;
    std::vector<int> _blockCount;
    std::vector<int> _blockPool;
    // Per area, the agents whose blocks list it, each as its index times two, plus one where it was inside
    // at the last pass.
    std::vector<std::vector<int>> _near;
    // The positions of this pass, copied as the agents are walked, in the layout Retest loads.
    std::vector<AreaGrid::Point> _points;
    std::vector<int> _changed;
    // Marks for gathering a block's areas once each.
    std::vector<unsigned> _seen;
    unsigned _stamp = 0;
    std::vector<char> _touched;
};
