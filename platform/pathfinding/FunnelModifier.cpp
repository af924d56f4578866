#include "platform/pathfinding/FunnelModifier.h"

#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/Path.h"

namespace Platform
{

BIRDTOWN_REGISTER_COMPONENT(FunnelModifier)

void FunnelModifier::Preprocess(Path& path) const
{
    path.vectorPath.clear();
    if (path.error || path.nodes.empty() || path.graph == nullptr)
        return;
    const GridGraph& graph = *path.graph;
    for (int node : path.nodes)
        path.vectorPath.push_back(graph.NodePosition(node));
    // An end inside its node's cell is reached exactly; one off the grid or in a blocked cell
    // keeps the node centre, the nearest place a walk can reach.
    auto inCell = [&](const Engine::Vector3& point, int node) { return graph.NodeAt(point) == node; };
    Engine::Vector3 first = path.vectorPath.front();
    Engine::Vector3 last = path.vectorPath.back();
    if (inCell(path.startPoint, path.nodes.front()))
        first = {path.startPoint.x, first.y, path.startPoint.z};
    if (inCell(path.endPoint, path.nodes.back()))
        last = {path.endPoint.x, last.y, path.endPoint.z};
    if (path.vectorPath.size() == 1)
    {
        path.vectorPath.front() = first;
        path.vectorPath.push_back(last);
        return;
    }
    path.vectorPath.front() = first;
    path.vectorPath.back() = last;
}

void FunnelModifier::Apply(Path& path) const
{
    std::vector<Engine::Vector3>& points = path.vectorPath;
    if (points.size() < 3 || path.graph == nullptr)
        return;
    const GridGraph& graph = *path.graph;
    // Greedy string pulling: from each kept corner, walk on while the straight line still holds.
    size_t kept = 0;
    size_t anchor = 0;
    size_t i = 1;
    while (i + 1 < points.size())
    {
        if (graph.Linecast(points[anchor], points[i + 1]))
        {
            ++i;
            continue;
        }
        // Point i is a corner; slots above i are still unread, so it moves down in place.
        points[++kept] = points[i];
        anchor = kept;
        ++i;
    }
    points[++kept] = points.back();
    points.resize(kept + 1);
}

} // namespace Platform
