#pragma once
// The scene's coins, handed out in turn to whatever spills money (breakables, knocked-out actors). Users borrow
// coins and never return them; a coin comes round again when its turn comes. A coin still lying in the world is
// passed over while an idle one is left, and otherwise carries its money on to its next place. Found through
// ObjectPoolMaster; main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <deque>
#include <vector>

class MoneyPickupBase;

class MoneyObjectPool final : public Engine::Behaviour, public IPool
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    // The next coin, or null (logged) when the pool holds none.
    MoneyPickupBase* GetMoneyPickup();
    int Count() const { return static_cast<int>(_moneyPool.size()); }

private:
    std::vector<Engine::Ref<MoneyPickupBase>> _moneyPickups;
    std::deque<Engine::Ref<MoneyPickupBase>> _moneyPool;
};
