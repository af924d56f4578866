#pragma once
// A* over a GridGraph with scratch kept between searches: per-node costs and parents in flat
// arrays stamped with a search number (so nothing is cleared), and an open list on a binary heap.
// After the first search on a graph of a given size no search allocates. One PathSearch per thread.

#include "platform/pathfinding/GridGraph.h"

#include <cstdint>
#include <vector>

namespace Platform
{

class PathSearch
{
public:
    // Fills `nodes` with the cheapest chain of linked nodes from start to goal (both included) and
    // returns true, or clears it and returns false when the goal is not reachable. Costs are the
    // XZ distances between node centres (octile); equal costs resolve the same way every time.
    bool FindPath(const GridGraph& graph, int start, int goal, std::vector<int>& nodes);
    // Nodes taken off the open list by the last search.
    int ExpandedCount() const { return _expanded; }

private:
    struct Entry
    {
        float f;
        float h;
        int node;
    };
    void Push(const Entry& entry);
    Entry Pop();
    void Prepare(int nodeCount);

    std::vector<float> _cost;
    std::vector<int> _parent;
    std::vector<uint32_t> _seen;   // == _stamp: _cost and _parent hold this search's values
    std::vector<uint32_t> _closed; // == _stamp: expanded in this search
    std::vector<Entry> _heap;
    uint32_t _stamp = 0;
    int _expanded = 0;
};

} // namespace Platform
