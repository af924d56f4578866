#pragma once
// The police helicopter's crew and cargo: it counts the soldiers hanging from it (one more on each change to
// the hung state, one less on each change away from it) and raises OnEnd when the last is down; it hands each
// soldier one of its hang points, and it offers a carry point under the body for a load to be tied to. On
// the helicopter template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Police/Drones/IHelicopterModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Transform;
}
namespace Velmora::Actors
{
class StateMachineModule;
}

class HelicopterModule final : public Velmora::Actors::ActorModuleOf<HelicopterModule>, public IHelicopterModule
{
public:
    using StateMachineModule = Velmora::Actors::StateMachineModule;
    using Interfaces = Engine::TypeList<IHelicopterModule>;

    void InitializeModule() override {}
    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::ScopedConnection SubscribeOnEnd(std::function<void()> handler) override;

    // Takes one more soldier aboard: its changes are counted, and its hang state, when it has one, hangs from
    // the next free hang point. Soldiers authored on the module are taken aboard when it wakes.
    void AddSoldier(StateMachineModule& soldier);
    void OnSoldierStateChanged(int previous, int next);
    // Knocks every soldier out at once; for debugging, nothing in the game calls it.
    void DebugKillSoldiers();

    const std::vector<Engine::Ref<StateMachineModule>>& SoldiersStateMachines() const { return _soldiersStateMachines; }
    int AliveSoldiersCount() const { return _aliveSoldiersCount; }
    // Where a carried body is tied on; it flies with the helicopter's body. Null when the template has none.
    Engine::Transform* CarryPoint() const { return _carryPoint.Get(); }

    Engine::Event<> OnEnd;

private:
    void Board(StateMachineModule& soldier);

    std::vector<Engine::Ref<StateMachineModule>> _soldiersStateMachines;
    int _aliveSoldiersCount = 0;
    std::vector<Engine::Ref<Engine::Transform>> _hangPoints;
    Engine::Ref<Engine::Transform> _carryPoint;
    size_t _hangPointsUsed = 0;
    std::vector<Engine::ScopedConnection> _soldierConnections;
};
