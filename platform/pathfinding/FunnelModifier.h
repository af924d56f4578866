#pragma once
// Straightens a searched path on its grid: Preprocess lays the world points on the node centres
// with the requested ends in place of the first and last, and Apply pulls the string, keeping only
// the corners where a straight walk would leave the walkable cells. A scene component (the scene's
// single modifier, shared by every seeker); stateless, main thread.

#include "engine/core/Behaviour.h"

namespace Platform
{

class Path;

class FunnelModifier : public Engine::Behaviour
{
public:
    // Both work on the graph the path was searched on; a failed path is left empty.
    void Preprocess(Path& path) const;
    void Apply(Path& path) const;
};

} // namespace Platform
