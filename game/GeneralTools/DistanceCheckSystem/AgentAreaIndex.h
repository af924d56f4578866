#pragma once
// Which areas hold each distance-check agent, kept from one pass to the next: an agent nearer to where it
// was tested than the grid's clearance there (no area's edge is nearer; a wider one holds while it stays
// in the cell it was tested in) keeps its list, the others are looked up in an AreaGrid over the areas,
// rebuilt only when an area's query changed. The per-area member
// lists (ascending, as the comparison with the last members reads them) are edited only where an agent's
// list changed. Owned by DistanceCheckSystem, which runs it at the end of each frame; one thread at a time.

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
    // is invalidated.
    void Update(std::span<const Engine::Vector3> positions, std::span<const QueryBatchParams> areas,
                std::span<std::vector<int>> members);
    // Whether the last Update changed (or refilled) members[area].
    bool Touched(size_t area) const { return area >= _touched.size() || _touched[area] != 0; }

private:
    // Looks agent i up at `position` into `found` and notes where.
    void Look(size_t i, const Engine::Vector3& position, std::vector<int>& found);

    AreaGrid _grid;
    // The queries the grid was built from.
    std::vector<QueryBatchParams> _gridAreas;
    bool _valid = false;
    // Per agent, apart so that the pass over the agents that stay mostly reads only the first two: where
    // its list was found, the squared clearance there in any cell, and in its own cell.
    std::vector<Engine::Vector3> _tested;
    std::vector<float> _anywhere2;
    std::vector<int> _cell;
    std::vector<float> _inCell2;
    // Per agent, the areas that hold it, ascending.
    std::vector<std::vector<int>> _areas;
    std::vector<int> _found;
    std::vector<char> _touched;
};
