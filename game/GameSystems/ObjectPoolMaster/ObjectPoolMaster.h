#pragma once
// The registry of the scene's object pools: features ask it for the pool of a pool class when
// they initialise. It sits on the scene object under which all pools live. Main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"

#include "engine/core/Behaviour.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

class ObjectPoolMaster final : public Engine::Behaviour
{
public:
    // The registered pool whose class is exactly T, or nullptr.
    template <typename T> T* TryGetPool()
    {
        IPool* pool = TryGetPool(typeid(T));
        return pool != nullptr ? dynamic_cast<T*>(pool) : nullptr;
    }
    IPool* TryGetPool(std::type_index poolClass);

private:
    void CollectPools();

    std::vector<IPool*> _pools;
    std::unordered_map<std::type_index, IPool*> poolDict;
    bool _collected = false;
};
