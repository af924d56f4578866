/*
 * Owns the life cycle of an actor's states. The first use gathers them into a map by id, and from
 * then on ChangeState ends the current state, starts the next and launches its step routine, while
 * the tick service drives OnUpdateState as long as the component is enabled. A state may call
 * ChangeState from its own start or from its routine, so changes can nest, and the code checks
 * again after such calls which state is current.
 */
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/error/Assert.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

#include <stdexcept>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(StateMachineModule)

StateMachineModule::~StateMachineModule() = default;

void StateMachineModule::Construct(PersistentUpdateService& persistentUpdateService)
{
    _persistentUpdateService = &persistentUpdateService;
    // The handle identifies this machine's tick registration, so it is made once and kept if
    // Construct runs again. OnEnable and OnDisable dereference it whenever the service is set.
    if (!_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(this);
}

void StateMachineModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_debug", _debug);
    archive.Field("_idleState", _idleState);
    archive.Field("_fightStates", _fightStates);
    archive.Field("_firstState", _firstState);
}

void StateMachineModule::InitializeModule()
{
    Initialize();
    // A state entered before this point is kept; the first state is used only while none is
    // current.
    if (_currentStateID == -1 && _firstState)
        ChangeState(*_firstState);
}

void StateMachineModule::Initialize()
{
    if (_isInitialized)
        return;
    // Set before the states are visited, so a state that calls back into the machine from
    // OnInitializeState does not start the gathering again.
    _isInitialized = true;
    for (StateBase* state : GetGameObject().GetComponentsInChildren<StateBase>(false))
    {
        if (!_states.emplace(state->StateID(), Engine::Ref<StateBase>(state)).second)
            throw std::invalid_argument("[StateMachineModule] Two states with id " + std::to_string(state->StateID()) +
                                        " in '" + GetGameObject().GetName() + "'");
        state->SetStateMachine(this);
        state->OnInitializeState();
    }
    if (!_fightStates.empty())
        _fightState = _fightStates[Engine::Random::Range(0, static_cast<int>(_fightStates.size()))];
}

void StateMachineModule::StopStepRoutine()
{
    if (_coroutine)
    {
        StopRoutine(_coroutine);
        // Clearing the handle makes a second call harmless, as when OnDestroy follows OnDisable.
        _coroutine = {};
    }
}

void StateMachineModule::ChangeState(StateBase& newState)
{
    Initialize();
    // Searches by object rather than by the state's id, so another actor's state with the same id
    // is not mistaken for one of this machine's.
    const int* found = nullptr;
    for (const auto& [id, state] : _states)
        if (state.Get() == &newState)
            found = &id;
    BIRDTOWN_FAIL_IF(found == nullptr, "Transition to a state this machine does not own: make '{}' a child of '{}'",
                     newState.GetGameObject().GetName(), GetGameObject().GetName());
    ChangeState(*found);
}

void StateMachineModule::ChangeState(int stateID)
{
    Initialize();
    int previous = _currentStateID;
    // Asking for the current state does nothing: it is not restarted and StateChanged stays
    // silent.
    if (stateID == previous)
        return;
    // Recorded before the old state ends, so its OnEndState can already read where the machine is
    // heading through ChangedToStateID().
    _changedToStateID = stateID;
    if (StateBase* current = _currentState.Get())
    {
        // The routine stops before OnEndState, so no step can run on a state that has been ended.
        StopStepRoutine();
        current->OnEndState(false);
        _currentState.Reset();
        _currentStateID = -1;
    }
    auto it = _states.find(stateID);
    if (it == _states.end() || !it->second)
    {
        // The old state has ended by now, so an unknown id leaves the machine with no state: going
        // from 3 to an absent 99 reports (3, -1), and ChangedToStateID() stays 99.
        Engine::Log::Error("StateMachine There is no such stateID: {}", stateID);
    }
    else
    {
        StateBase& state = *it->second;
        BIRDTOWN_ASSERT(state.StateID() == stateID,
                        "A state's id changed after the machine keyed it by that id: StateID() must stay constant");
        // Made current before OnStartState, so that a change requested from there ends this state
        // properly.
        _currentState = &state;
        _currentStateID = stateID;
        state.OnStartState();
        // A state's start may already have moved the machine on.
        if (_currentState.Get() == &state && state.UseStepByStep() && GetGameObject().ActiveInHierarchy())
        {
            Engine::RoutineHandle routine = StartRoutine(state.StepByStep());
            // The routine's first step may have changed state already; the next state's routine is the one
            // to keep (and stop at the next change), not this finished one.
            if (_currentState.Get() == &state)
                _coroutine = routine;
        }
        if (_debug)
            Engine::Log::Info("StateMachine Start State: {}", state.GetGameObject().GetName());
    }
    // Nested changes report from the inside out. If idle (0) changes to the route walk (4) and
    // that finds no route, the inner change back to idle reports (4, 0) first, then the outer one
    // reports (0, 0), since it reads the id that is current by then.
    StateChanged.Invoke(previous, _currentStateID);
}

bool StateMachineModule::IsIdleState() const
{
    // Compares objects, and the first test keeps a machine with neither an idle state nor a
    // current one from counting as idle.
    return _idleState && _currentState.Get() == _idleState.Get();
}

bool StateMachineModule::IsFirstState(int stateID) const
{
    return _firstState && _firstState->StateID() == stateID;
}

bool StateMachineModule::IsInAggroState() const
{
    for (const auto& state : _fightStates)
        if (state && state->StateID() == _currentStateID)
            return true;
    return false;
}

void StateMachineModule::ChangeIdleState(int stateID)
{
    Initialize();
    // Replaces just the reference that IsIdleState and IdleState() use; the current state runs on.
    // An unknown id keeps the old idle state.
    auto it = _states.find(stateID);
    if (it == _states.end())
        return;
    // The behaviour code's idle states are StateBase; any state may serve as idle here.
    _idleState = it->second;
}

void StateMachineModule::SetRandomFightState()
{
    // Draws afresh from the whole list, so the same state may come up again.
    if (!_fightStates.empty())
        _fightState = _fightStates[Engine::Random::Range(0, static_cast<int>(_fightStates.size()))];
}

void StateMachineModule::Tick(float delta)
{
    if (StateBase* state = _currentState.Get())
        state->OnUpdateState(delta);
    if (_debug)
        Engine::Log::Info("StateMachine {}", delta);
}

void StateMachineModule::OnEnable()
{
    // The callback holds a bare pointer to this machine, which is why OnDisable has to remove it.
    // Before Construct there is no service, and nothing is registered.
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, false);
}

void StateMachineModule::OnDisable()
{
    StopStepRoutine();
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

void StateMachineModule::OnDestroy()
{
    StopStepRoutine();
    // Without initialisation no state has had OnInitializeState, so none is owed an
    // OnDestroyState.
    if (!_isInitialized)
        return;
    // The current state ends before the states are torn down, so its OnEndState can still use what
    // OnDestroyState may release. StateChanged is not raised here.
    if (StateBase* current = _currentState.Get())
        current->OnEndState(true);
    for (auto& [id, state] : _states)
        if (state)
            state->OnDestroyState();
}

} // namespace Velmora::Actors
