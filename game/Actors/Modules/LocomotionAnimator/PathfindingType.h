#pragma once
// When a move asks for a path: never (straight at the target), once at its start, or after every root
// motion step as well.

namespace Velmora::Actors
{

enum class PathfindingType
{
    Off = 0,
    OnStart = 1,
    Always = 2,
};

} // namespace Velmora::Actors
