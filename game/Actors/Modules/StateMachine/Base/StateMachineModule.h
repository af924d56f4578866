#pragma once
// Runs one state of the actor at a time: collects the states below it, keys them by id, changes between
// them, ticks the current one every frame through the tick service (low priority) and runs its step
// routine. Every change is reported through StateChanged. Initialised last by the actor, when it enters
// its first state. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

class PersistentUpdateService;

namespace Velmora::Actors
{

class StateBase;

class StateMachineModule : public ActorModuleOf<StateMachineModule>
{
public:
    ~StateMachineModule() override;

    void Construct(PersistentUpdateService& persistentUpdateService);
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void ChangeState(int stateID);
    void ChangeState(StateBase& newState);
    void TestChangeState(StateBase& state) { ChangeState(state); }
    bool IsState(int stateID) const { return stateID == _currentStateID; }
    bool IsIdleState() const;
    bool IsFirstState(int stateID) const;
    bool IsInAggroState() const;
    // The state under the id as T; false (and nullptr) when no state has the id or it is not a T.
    template <typename T> bool TryGetState(int stateID, T*& stateBase)
    {
        Initialize();
        auto it = _states.find(stateID);
        stateBase = it != _states.end() ? dynamic_cast<T*>(it->second.Get()) : nullptr;
        return stateBase != nullptr;
    }
    void ChangeIdleState(int stateID);
    void SetRandomFightState();

    int CurrentStateID() const { return _currentStateID; }
    StateBase* CurrentState() const { return _currentState.Get(); }
    StateBase* IdleState() const { return _idleState.Get(); }
    StateBase* FightState() const { return _fightState.Get(); }
    int ChangedToStateID() const { return _changedToStateID; }

    // (previous id, current id); -1 stands for no state.
    Engine::Event<int, int> StateChanged;

private:
    void Initialize();
    void Tick(float delta);
    void StopStepRoutine();

    bool _debug = false;
    // The actor's idle state; the idle-state family of the behaviour code derives from StateBase.
    Engine::Ref<StateBase> _idleState;
    std::vector<Engine::Ref<StateBase>> _fightStates;
    Engine::Ref<StateBase> _fightState;
    Engine::Ref<StateBase> _firstState;
    Engine::Ref<StateBase> _currentState;
    int _currentStateID = -1;
    std::unordered_map<int, Engine::Ref<StateBase>> _states;
    bool _isInitialized = false;
    Engine::RoutineHandle _coroutine;
    int _changedToStateID = -1;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
};

} // namespace Velmora::Actors
