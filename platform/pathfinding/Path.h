#pragma once
// One path request and its result: the requested ends, the graph nodes from start to end and the
// world points the seeker's modifiers straighten. A Path is reused from request to request, so its
// lists keep their capacity. Owned by whoever asked (a Seeker, a test, a benchmark); main thread.

#include "engine/math/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

class GridGraph;

enum class PathState
{
    Idle,     // never asked, or taken back before its search ran
    Pending,  // queued; the service searches it at its next update
    Complete, // searched; see Error for whether a way was found
};

class Path
{
public:
    Engine::Vector3 startPoint{0.0f};
    Engine::Vector3 endPoint{0.0f};
    PathState state = PathState::Idle;
    // Set when no path joins the two ends (or they are off every graph); the lists are then empty.
    bool error = false;
    std::string errorLog;
    int graphIndex = -1;
    // The graph searched; it lives as long as the PathFindingService that owns it.
    const GridGraph* graph = nullptr;
    // Node indices of the graph, start node first.
    std::vector<int> nodes;
    // World points: the node positions, then what the modifiers made of them. The first is the
    // start, the last the end, once the funnel modifier ran.
    std::vector<Engine::Vector3> vectorPath;
    // Milliseconds the search took.
    float duration = 0.0f;

    void Reset()
    {
        state = PathState::Idle;
        error = false;
        errorLog.clear();
        graphIndex = -1;
        graph = nullptr;
        nodes.clear();
        vectorPath.clear();
        duration = 0.0f;
    }
    void Fail(std::string_view message)
    {
        error = true;
        errorLog.assign(message);
        nodes.clear();
        vectorPath.clear();
    }
};

} // namespace Platform
