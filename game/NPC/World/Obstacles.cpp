/*
 * Holds plain pointers to the enabled obstacles, each listed at most once even if registered
 * twice.
 */
#include "NPC/World/Obstacles.h"

#include <algorithm>

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(Obstacles)

void Obstacles::Register(Obstacle& obstacle)
{
    if (std::find(_list.begin(), _list.end(), &obstacle) == _list.end())
        _list.push_back(&obstacle);
}

void Obstacles::Unregister(Obstacle& obstacle)
{
    // Unregistering an obstacle that is not listed changes nothing.
    _list.erase(std::remove(_list.begin(), _list.end(), &obstacle), _list.end());
}

} // namespace Velmora::Zoo::Actors
