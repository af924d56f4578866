/*
 * Runs A* in index space: FindPath checks both ends, has Prepare open a new stamp, then pops nodes
 * and relaxes their links until the goal comes off the heap. Push and Pop order the heap by
 * Before. A cheaper way to a node is pushed as a second entry instead of changing the first, so
 * the closed marks decide which copy counts. The parent chain is finally walked back from the goal
 * to fill the result.
 */
#include "platform/pathfinding/PathSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Platform
{

namespace
{
constexpr float Sqrt2 = 1.41421356f;

// Lower f first; among equals the one nearer the goal, so searches run straight at it.
bool Before(float fa, float ha, float fb, float hb)
{
    return fa < fb || (fa == fb && ha < hb);
}

// Cost of an unobstructed eight-way walk: 3 by 1 cells of size 1 is two straight steps and one
// diagonal, about 3.41. Obstacles can only lengthen that, so the estimate does not exceed the true
// cost beyond rounding.
float Octile(int dx, int dz, float size)
{
    dx = std::abs(dx);
    dz = std::abs(dz);
    int low = std::min(dx, dz), high = std::max(dx, dz);
    return (static_cast<float>(high - low) + Sqrt2 * static_cast<float>(low)) * size;
}
} // namespace

void PathSearch::Prepare(int nodeCount)
{
    size_t count = static_cast<size_t>(nodeCount);
    if (_cost.size() != count)
    {
        _cost.assign(count, 0.0f);
        _parent.assign(count, -1);
        _seen.assign(count, 0);
        _closed.assign(count, 0);
        // Zeroed marks must not match a live stamp; the increment below makes the first one 1.
        _stamp = 0;
    }
    if (++_stamp == 0)
    {
        // The stamp wrapped: old marks could pass for new ones.
        std::fill(_seen.begin(), _seen.end(), 0u);
        std::fill(_closed.begin(), _closed.end(), 0u);
        _stamp = 1;
    }
    _heap.clear();
    _expanded = 0;
}

void PathSearch::Push(const Entry& entry)
{
    _heap.push_back(entry);
    size_t i = _heap.size() - 1;
    while (i > 0)
    {
        size_t parent = (i - 1) / 2;
        if (!Before(_heap[i].f, _heap[i].h, _heap[parent].f, _heap[parent].h))
            break;
        std::swap(_heap[i], _heap[parent]);
        i = parent;
    }
}

PathSearch::Entry PathSearch::Pop()
{
    Entry top = _heap.front();
    Entry last = _heap.back();
    _heap.pop_back();
    size_t n = _heap.size();
    if (n > 0)
    {
        size_t i = 0;
        while (true)
        {
            size_t child = 2 * i + 1;
            if (child >= n)
                break;
            if (child + 1 < n && Before(_heap[child + 1].f, _heap[child + 1].h, _heap[child].f, _heap[child].h))
                ++child;
            // The last entry is only compared on the way down and written once, where neither
            // child comes before it.
            if (!Before(_heap[child].f, _heap[child].h, last.f, last.h))
                break;
            _heap[i] = _heap[child];
            i = child;
        }
        _heap[i] = last;
    }
    return top;
}

bool PathSearch::FindPath(const GridGraph& graph, int start, int goal, std::vector<int>& nodes)
{
    nodes.clear();
    int count = graph.NodeCount();
    // Ends in different areas fail here, without expanding a whole area to find out.
    if (start < 0 || goal < 0 || start >= count || goal >= count || !graph.IsWalkable(start) ||
        !graph.IsWalkable(goal) || graph.Area(start) != graph.Area(goal))
        return false;
    Prepare(count);
    const float size = graph.NodeSize();
    const int width = graph.Width();
    const int goalX = graph.NodeX(goal), goalZ = graph.NodeZ(goal);
    // Four straight steps, then four diagonals: DirectionX and DirectionZ must keep this order.
    const float stepCost[8] = {size, size, size, size, size * Sqrt2, size * Sqrt2, size * Sqrt2, size * Sqrt2};
    int offset[8];
    for (int d = 0; d < 8; ++d)
        offset[d] = GridGraph::DirectionX[d] + GridGraph::DirectionZ[d] * width;

    _seen[start] = _stamp;
    _cost[start] = 0.0f;
    _parent[start] = -1;
    float h0 = Octile(graph.NodeX(start) - goalX, graph.NodeZ(start) - goalZ, size);
    Push({h0, h0, start});
    bool found = false;
    while (!_heap.empty())
    {
        Entry entry = Pop();
        int node = entry.node;
        if (_closed[node] == _stamp)
            continue; // a stale copy: the node was reached more cheaply later
        _closed[node] = _stamp;
        ++_expanded;
        if (node == goal)
        {
            found = true;
            break;
        }
        uint8_t links = graph.Links(node);
        float base = _cost[node];
        const int x = node % width, z = node / width;
        for (int d = 0; d < 8; ++d)
        {
            if ((links & (1u << d)) == 0)
                continue;
            // No bounds check: a link bit must only be set towards a node inside the grid.
            int next = node + offset[d];
            if (_closed[next] == _stamp)
                continue;
            float g = base + stepCost[d];
            // An equal cost keeps the earlier parent, which makes ties repeatable.
            if (_seen[next] == _stamp && g >= _cost[next])
                continue;
            _seen[next] = _stamp;
            _cost[next] = g;
            _parent[next] = node;
            float h = Octile(x + GridGraph::DirectionX[d] - goalX, z + GridGraph::DirectionZ[d] - goalZ, size);
            Push({g + h, h, next});
        }
    }
    if (!found)
        return false;
    // Measured first, so a list that must grow does so once, and filled from the goal back.
    size_t length = 0;
    // The start's parent of -1 ends the walk.
    for (int node = goal; node >= 0; node = _parent[node])
        ++length;
    if (nodes.capacity() < length)
        nodes.reserve(std::max(length, 2 * nodes.capacity()));
    nodes.resize(length);
    for (int node = goal; node >= 0; node = _parent[node])
        nodes[--length] = node;
    return true;
}

} // namespace Platform
