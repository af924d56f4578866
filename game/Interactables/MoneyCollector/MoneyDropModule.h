#pragma once
// Spills coins from the money pool when its actor is knocked out: one or more pickups sharing a random total pop
// out of the ragdoll's root with a sideways and upward launch. A cooldown keeps an actor knocked out again and
// again from paying every time. An actor module; main thread only, inside the state machine's state change.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/math/Vector.h"

class MoneyObjectPool;
class ObjectPoolMaster;
class RagdollModule;
namespace Velmora::Actors
{
class StateMachineModule;
}

class MoneyDropModule final : public Velmora::Actors::ActorModuleOf<MoneyDropModule>
{
public:
    void Construct(Velmora::Actors::StateMachineModule* stateMachineModule, ObjectPoolMaster* objectPoolMaster,
                   RagdollModule* ragdollModule);
    void Serialize(Engine::Archive& archive) override;
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;

    void SpawnMoney();
    float LastDropTime() const { return _lastDropTime; }

private:
    void OnStateChanged(int previous, int current);

    Engine::Vector2Int _minMaxAmountToSpawn{5, 10}; // total of one drop: x included, y excluded
    int _maxNumberToSpawn = 2;
    float _minTimeToSpawn = 10.0f; // seconds between two drops
    float _dropMult = 2.0f;        // launch speed, metres per second
    float _lastDropTime = -10.0f;  // seconds since the level loaded
    Velmora::Actors::StateMachineModule* _stateMachineModule = nullptr;
    MoneyObjectPool* _moneyObjectPool = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Engine::ScopedConnection _stateConnection;
};
