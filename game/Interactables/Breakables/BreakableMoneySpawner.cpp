/*
 * Turns one break event into a burst of coins. Awake subscribes to the breakable, and its event
 * leads to OnBreak, which rolls a count and a sum and gives each pickup from the pool an equal
 * share. The pool is looked up in Construct, not at the break, so without a pool from there the
 * break drops nothing.
 */
#include "Interactables/Breakables/BreakableMoneySpawner.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Interactables/Breakables/Breakable.h"
#include "Interactables/MoneyCollector/MoneyObjectPool.h"
#include "Interactables/MoneyCollector/MoneyPickupBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BreakableMoneySpawner)

void BreakableMoneySpawner::Construct(ObjectPoolMaster* objectPoolMaster)
{
    if (objectPoolMaster != nullptr)
        _moneyObjectPool = objectPoolMaster->TryGetPool<MoneyObjectPool>();
}

void BreakableMoneySpawner::Serialize(Engine::Archive& archive)
{
    archive.Field("_breakable", _breakable);
    archive.Field("_minMaxSum", _minMaxSum);
    archive.Field("_minMaxQuantity", _minMaxQuantity);
    archive.Field("_dropMult", _dropMult);
    archive.Field("_spawnCenter", _spawnCenter);
}

void BreakableMoneySpawner::Awake()
{
    if (_breakable)
        _breakConnection = _breakable->OnBreak.Subscribe(
            [this](Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&) { OnBreak(); });
}

void BreakableMoneySpawner::OnDestroy()
{
    _breakConnection = {};
}

void BreakableMoneySpawner::OnBreak()
{
    // The integer Range leaves out its upper end, hence the plus one: limits of 2 and 4 become
    // Range(2, 5) and give 2, 3 or 4.
    int quantity = Engine::Random::Range(_minMaxQuantity.x, _minMaxQuantity.y + 1);
    int sum = Engine::Random::Range(_minMaxSum.x, _minMaxSum.y + 1);
    // A count below one must leave here, because the sum is divided by it next.
    if (quantity < 1 || _moneyObjectPool == nullptr)
        return;
    // Integer division drops the remainder: a sum of 10 over 3 coins pays 3 each, 9 in all.
    int amount = sum / quantity;
    Engine::Vector3 start = _spawnCenter ? _spawnCenter->GetPosition() : GetTransform().GetPosition();
    for (int i = 0; i < quantity; ++i)
    {
        MoneyPickupBase* pickup = _moneyObjectPool->GetMoneyPickup();
        if (pickup == nullptr)
            return;
        Engine::Vector2 c = Engine::Random::InsideUnitCircle();
        pickup->Activate(amount, start, {c.x * _dropMult, _dropMult, c.y * _dropMult});
    }
}
