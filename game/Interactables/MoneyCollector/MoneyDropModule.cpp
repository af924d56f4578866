/*
 * Listens to the actor's state machine while enabled and turns each change into the knockout state
 * into a SpawnMoney call. SpawnMoney checks the cooldown and the pool, draws a coin count and a
 * total, then launches borrowed coins from one shared origin.
 */
#include "Interactables/MoneyCollector/MoneyDropModule.h"

#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Interactables/MoneyCollector/MoneyObjectPool.h"
#include "Interactables/MoneyCollector/MoneyPickupBase.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MoneyDropModule)

void MoneyDropModule::Construct(Velmora::Actors::StateMachineModule* stateMachineModule,
                                ObjectPoolMaster* objectPoolMaster, RagdollModule* ragdollModule)
{
    _stateMachineModule = stateMachineModule;
    _ragdollModule = ragdollModule;
    // Looked up once and kept. Without a pool SpawnMoney returns before it draws anything.
    if (objectPoolMaster != nullptr)
        _moneyObjectPool = objectPoolMaster->TryGetPool<MoneyObjectPool>();
}

void MoneyDropModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_minMaxAmountToSpawn", _minMaxAmountToSpawn);
    archive.Field("_maxNumberToSpawn", _maxNumberToSpawn);
    archive.Field("_minTimeToSpawn", _minTimeToSpawn);
    archive.Field("_dropMult", _dropMult);
}

void MoneyDropModule::InitializeModule()
{
    // With the default cooldown of 10 a knockout at time 0 already pays, as 0 - (-10) is not below
    // 10. A cooldown of 15 would hold the first drop back until second 5.
    _lastDropTime = -10.0f;
}

void MoneyDropModule::OnEnable()
{
    if (_stateMachineModule != nullptr)
        _stateConnection = _stateMachineModule->StateChanged.Subscribe([this](int previous, int current)
                                                                       { OnStateChanged(previous, current); });
}

void MoneyDropModule::OnDisable()
{
    _stateConnection = {};
}

void MoneyDropModule::OnStateChanged(int /*previous*/, int current)
{
    if (current == Velmora::Actors::ActorStatesBase::Knockout)
        SpawnMoney();
}

void MoneyDropModule::SpawnMoney()
{
    float now = GetWorld().GetTime().TimeSinceLevelLoad();
    // After a drop at second 20, a knockout at 27 is 7 seconds later and pays nothing; one at 30
    // pays.
    if (now - _lastDropTime < _minTimeToSpawn)
        return;
    if (_moneyObjectPool == nullptr)
        return;
    // The upper bound is excluded, so a maximum of 2 draws from 1 to 2. A maximum of 0 or less
    // counts as 1, which keeps the division by count below valid.
    int count = Engine::Random::Range(1, std::max(1, _maxNumberToSpawn) + 1);
    Engine::Rigidbody* root = _ragdollModule != nullptr ? _ragdollModule->RootBone() : nullptr;
    // A ragdoll's root can lie away from the actor's transform, so the transform serves only when
    // there is no root.
    Engine::Vector3 origin = root != nullptr ? root->GetPosition() : GetTransform().GetPosition();
    int total = Engine::Random::Range(_minMaxAmountToSpawn.x, _minMaxAmountToSpawn.y);
    for (int i = 0; i < count; ++i)
    {
        MoneyPickupBase* pickup = _moneyObjectPool->GetMoneyPickup();
        if (pickup == nullptr)
            break;
        Engine::Vector2 c = Engine::Random::InsideUnitCircle();
        // Whole-number division: a total of 8 over two coins gives 4 each. The circle's y becomes
        // the world z, so with _dropMult 2 a coin gets up to 2 sideways and always 2 upwards.
        pickup->Activate(total / count, origin, {c.x * _dropMult, _dropMult, c.y * _dropMult});
    }
    // The cooldown starts here; the early returns above leave it untouched.
    _lastDropTime = now;
}
