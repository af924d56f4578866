#include "Interactables/MoneyCollector/MoneyObjectPool.h"

#include "Interactables/MoneyCollector/MoneyPickupBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MoneyObjectPool)

void MoneyObjectPool::Serialize(Engine::Archive& archive)
{
    archive.Field("_moneyPickups", _moneyPickups);
}

void MoneyObjectPool::Awake()
{
    for (const Engine::Ref<MoneyPickupBase>& pickup : _moneyPickups)
    {
        if (!pickup)
            continue;
        _moneyPool.push_back(pickup);
        // Coins move freely in the world, not with the pool.
        pickup->GetTransform().SetParent(nullptr, true);
    }
}

MoneyPickupBase* MoneyObjectPool::GetMoneyPickup()
{
    // Coins destroyed with their scene part leave the queue.
    std::erase_if(_moneyPool, [](const Engine::Ref<MoneyPickupBase>& pickup) { return !pickup; });
    if (_moneyPool.empty())
    {
        Engine::Log::Error("[MoneyObjectPool] '{}' has no coins to hand out", GetGameObject().GetName());
        return nullptr;
    }
    for (size_t tried = 0; tried < _moneyPool.size(); ++tried)
    {
        Engine::Ref<MoneyPickupBase> pickup = _moneyPool.front();
        _moneyPool.pop_front();
        _moneyPool.push_back(pickup);
        if (!pickup->IsLying())
            return pickup.Get();
    }
    // Every coin lies in the world: the next in turn goes again, keeping its money.
    Engine::Ref<MoneyPickupBase> pickup = _moneyPool.front();
    _moneyPool.pop_front();
    _moneyPool.push_back(pickup);
    return pickup.Get();
}
