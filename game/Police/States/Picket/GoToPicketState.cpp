/*
 * Finds a destination, walks there and switches to the next state, all in one coroutine. The
 * switch itself ends this state, so the clean-up sits in the end hook, where arrival, interruption
 * and the lack of a free point all meet.
 */
#include "Police/States/Picket/GoToPicketState.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Police/Picket/PicketSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

BIRDTOWN_REGISTER_COMPONENT(GoToPicketState)

void GoToPicketState::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetPoint", _targetPoint);
    archive.Field("_targetState", _targetState);
    archive.Field("_run", _run);
    archive.Field("_exitPicketOnEndState", _exitPicketOnEndState);
}

Engine::Routine GoToPicketState::StepByStep()
{
    // A fixed point wins and leaves the pool untouched. A pool point is taken under the actor, and
    // the end hook releases it by the same actor.
    Engine::Transform* destination = _targetPoint.Get();
    if (destination == nullptr && _picketSystem)
        destination = _picketSystem->Points().TakeRandomItem(*_actor);
    if (destination == nullptr)
    {
        // Every point is taken (more protesters than points): this one does not join and goes back to its
        // own place instead of standing wherever it was.
        Engine::Log::Warning("[GoToPicketState] '{}' found no free picket point", _actor->GetGameObject().GetName());
        Velmora::Actors::StateBase* back = nullptr;
        if (StateMachine()->TryGetState(ActorStates::ReturnToIdle, back))
            StateMachine()->ChangeState(ActorStates::ReturnToIdle);
        else if (Velmora::Actors::StateBase* idle = StateMachine()->IdleState())
            StateMachine()->ChangeState(idle->StateID());
        // There is no destination to walk to, and the code below dereferences it.
        co_return;
    }
    _destination = destination;
    if (_run)
        _locomotionAnimator->SetRunFactor(1.0f);
    _locomotionAnimator->MoveTo(*destination, LocomotionType::Default, PathfindingType::OnStart, true, 0.2f, false,
                                true, true);
    // Any stop of the walk counts as arrival, since nothing but the movement is asked.
    Engine::WaitWhile moving([this] { return _locomotionAnimator->IsMoving(); });
    co_await moving;
    StateMachine()->ChangeState(_targetState);
}

void GoToPicketState::OnEndState(bool)
{
    // Reset even when the actor walked, so that a run never carries over into the next state.
    _locomotionAnimator->SetRunFactor(0.0f);
    _destination.Reset();
    // An actor that found no free point comes through here too, holding nothing.
    if (!_targetPoint && _picketSystem)
        _picketSystem->Points().ReleaseItem(*_actor);
    // The flag matters only for a knock-out; other ends leave the picket running whatever it says.
    if (_exitPicketOnEndState && _picketSystem && StateMachine()->ChangedToStateID() == ActorStatesBase::Knockout)
        _picketSystem->EndPicket(true);
}

} // namespace Velmora::Zoo::Actors
