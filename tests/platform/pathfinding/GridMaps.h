#pragma once
// Hand-drawn grids for the path-finding tests: one string per row z (the first row is z = 0), one
// character per column x: '.' walkable at height 0, '#' blocked, a digit walkable at that height
// in metres. Cells are 1 m with the grid corner at the world origin, so node (x, z) stands at
// (x + 0.5, h, z + 0.5).

#include "platform/pathfinding/GridGraph.h"

#include <string>
#include <vector>

namespace PathTest
{

inline Platform::GridGraph MakeGrid(const std::vector<std::string>& rows, float maxClimb = 0.4f)
{
    Platform::GridGraphSettings settings;
    settings.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    settings.depth = static_cast<int>(rows.size());
    settings.maxClimb = maxClimb;
    Platform::GridGraph graph(settings);
    for (int z = 0; z < settings.depth; ++z)
        for (int x = 0; x < settings.width; ++x)
        {
            char c = rows[static_cast<size_t>(z)][static_cast<size_t>(x)];
            int node = graph.NodeIndex(x, z);
            graph.SetWalkable(node, c != '#');
            if (c >= '0' && c <= '9')
                graph.SetHeight(node, static_cast<float>(c - '0'));
        }
    graph.RecalculateAllLinks();
    return graph;
}

inline Engine::Vector3 Cell(int x, int z, float y = 0.0f)
{
    return {static_cast<float>(x) + 0.5f, y, static_cast<float>(z) + 0.5f};
}

} // namespace PathTest
