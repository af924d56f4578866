/*
 * Counts the soldiers hanging from the helicopter and raises OnEnd when the last of them leaves
 * the rope. Soldiers come in through Awake or AddSoldier, and both go through Board, which
 * subscribes to the soldier's state changes and gives out a hang point. Those changes then drive
 * OnSoldierStateChanged, which moves the count.
 */
#include "Police/Drones/HelicopterModule.h"

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Police/States/Guns/ActorHelicopterFightState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorStatesBase;

BIRDTOWN_REGISTER_COMPONENT(HelicopterModule)

void HelicopterModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_soldiersStateMachines", _soldiersStateMachines);
    archive.Field("_aliveSoldiersCount", _aliveSoldiersCount);
    archive.Field("_hangPoints", _hangPoints);
    archive.Field("_carryPoint", _carryPoint);
}

void HelicopterModule::Awake()
{
    for (const Engine::Ref<StateMachineModule>& soldier : _soldiersStateMachines)
        if (StateMachineModule* machine = soldier.Get())
            Board(*machine);
}

void HelicopterModule::OnDestroy()
{
    // The handlers capture this module, so they must be cut before it goes away.
    _soldierConnections.clear();
}

Engine::ScopedConnection HelicopterModule::SubscribeOnEnd(std::function<void()> handler)
{
    return OnEnd.Subscribe(std::move(handler));
}

void HelicopterModule::AddSoldier(StateMachineModule& soldier)
{
    // A soldier boarded twice would have each of its changes counted twice.
    for (const Engine::Ref<StateMachineModule>& aboard : _soldiersStateMachines)
        if (aboard.Get() == &soldier)
            return;
    _soldiersStateMachines.emplace_back(&soldier);
    Board(soldier);
}

void HelicopterModule::Board(StateMachineModule& soldier)
{
    // Subscribing comes before the hang point check, so a soldier left without a point is still
    // counted.
    _soldierConnections.emplace_back(
        soldier.StateChanged.Subscribe([this](int previous, int next) { OnSoldierStateChanged(previous, next); }));
    auto* hang = soldier.GetGameObject().GetComponentInChildren<ActorHelicopterFightState>(true);
    // Points go out in list order and are not handed back: with two points, a third soldier gets
    // none.
    if (hang != nullptr && _hangPointsUsed < _hangPoints.size())
        hang->SetHungPoint(_hangPoints[_hangPointsUsed++].Get());
}

void HelicopterModule::OnSoldierStateChanged(int previous, int next)
{
    if (next == ActorStates::HelicopterHung)
    {
        ++_aliveSoldiersCount;
        return;
    }
    // Any way off the rope counts a soldier down, not only the knock-out, or a soldier taken off some other
    // way would keep the helicopter waiting for an end that never comes.
    if (previous != ActorStates::HelicopterHung || _aliveSoldiersCount <= 0)
        return;
    // With two soldiers hanging, the step from 2 to 1 stays silent and the step from 1 to 0 raises
    // OnEnd, after the decrement, so its handlers read a count of 0.
    const bool wasLast = _aliveSoldiersCount == 1;
    --_aliveSoldiersCount;
    if (wasLast)
        OnEnd.Invoke();
}

void HelicopterModule::DebugKillSoldiers()
{
    // The count falls through the state changes this causes, so a soldier who is not hanging
    // leaves it as it was.
    for (const Engine::Ref<StateMachineModule>& soldier : _soldiersStateMachines)
        if (StateMachineModule* machine = soldier.Get())
            machine->ChangeState(ActorStatesBase::Knockout);
}
