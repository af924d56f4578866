#pragma once
// Scatters pooled coins when its breakable breaks: a random number of them sharing a random sum pop out of the
// spawn point upwards and sideways. Placed in scenes beside a breakable; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}
class Breakable;
class MoneyObjectPool;
class ObjectPoolMaster;

class BreakableMoneySpawner final : public Engine::Behaviour
{
public:
    void Construct(ObjectPoolMaster* objectPoolMaster);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBreak();

    Engine::Ref<Breakable> _breakable;
    Engine::Vector2Int _minMaxSum{0, 0};      // both ends included
    Engine::Vector2Int _minMaxQuantity{0, 0}; // both ends included
    float _dropMult = 2.0f;                   // metres per second
    Engine::Ref<Engine::Transform> _spawnCenter;
    MoneyObjectPool* _moneyObjectPool = nullptr;
    Engine::ScopedConnection _breakConnection;
};
