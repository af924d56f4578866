/*
 * Drives the walk from one step routine: it hands a point to the locomotion animator, waits until
 * the movement is over, pauses and advances the index. The index outlives the state, so a
 * restarted walk goes on from the point it had reached, while the count of reached points begins
 * at zero again.
 */
#include "Actors/Modules/StateMachine/ActorStates/WalkPointsState.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/StateMachine/ActorStates/WalkRoute.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(WalkPointsState)

void WalkPointsState::Serialize(Engine::Archive& archive)
{
    archive.Field("_pause", _pause);
}

Engine::Routine WalkPointsState::StepByStep()
{
    _reached = 0;
    WalkRoute* route = GetComponentInParent<WalkRoute>();
    if (route == nullptr || route->Points().empty() || _locomotion == nullptr)
    {
        // Nowhere to walk: the actor stands idle.
        StateMachine()->ChangeState(ActorStatesBase::Idle);
        // The state has already ended here; returning keeps the code below from using a missing
        // route.
        co_return;
    }
    _locomotion->SetRunFactor(route->RunFactor());
    Engine::WaitWhile walking([this] { return _locomotion->IsMoving(); });
    Engine::WaitForSeconds pause(_pause);
    // Standing at the point it heads for: the walk begins with the next one.
    if (Engine::Transform* at = route->Points()[static_cast<size_t>(_current)].Get();
        at != nullptr && _locomotion->IsNear(at->GetPosition(), 1.0f))
        _current = (_current + 1) % static_cast<int>(route->Points().size());
    while (true)
    {
        Engine::Transform* point = route->Points()[static_cast<size_t>(_current)].Get();
        if (point != nullptr)
        {
            _locomotion->MoveTo(*point, LocomotionType::Default, PathfindingType::OnStart, true, 0.3f, false, true,
                                false);
            co_await walking;
            ++_reached;
        }
        // An empty point is skipped without being counted, but still costs the pause, which keeps
        // the loop from spinning without a wait.
        co_await pause;
        // Wraps at the end of the route: with 3 points the index runs 0, 1, 2, 0.
        _current = (_current + 1) % static_cast<int>(route->Points().size());
    }
}

void WalkPointsState::OnEndState(bool)
{
    // The movement runs in the animator, not in the step routine, so stopping the routine alone
    // would not halt the actor.
    if (_locomotion != nullptr)
        _locomotion->Stop();
}

} // namespace Velmora::Actors
