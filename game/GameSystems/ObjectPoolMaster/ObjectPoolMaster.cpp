/*
 * Maps each pool's class to the pool on the first lookup, and scans the children again whenever a
 * class is not found.
 */
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

BIRDTOWN_REGISTER_COMPONENT(ObjectPoolMaster)

void ObjectPoolMaster::CollectPools()
{
    _pools = GetGameObject().GetComponentsInChildren<IPool>(false);
    poolDict.clear();
    for (IPool* pool : _pools)
    {
        // Dereferencing gives typeid the concrete class, not IPool. emplace leaves an existing
        // entry alone, so the first pool found stays registered.
        auto [it, added] = poolDict.emplace(typeid(*pool), pool);
        if (!added)
            Engine::Log::Error("[ObjectPoolMaster] Two active pools of class {} sit under '{}'; the first one is used",
                               Engine::UnqualifiedTypeName(typeid(*pool)), GetGameObject().GetName());
    }
    _collected = true;
}

IPool* ObjectPoolMaster::TryGetPool(std::type_index poolClass)
{
    if (!_collected)
        CollectPools();
    auto it = poolDict.find(poolClass);
    if (it != poolDict.end())
        return it->second;
    // A pool made after the first lookup is picked up on a miss.
    CollectPools();
    // A class that has no pool costs a full scan on each request.
    it = poolDict.find(poolClass);
    return it == poolDict.end() ? nullptr : it->second;
}
