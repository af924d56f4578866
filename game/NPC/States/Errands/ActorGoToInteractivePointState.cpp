/*
 * Claims the nearest interactive point, walks the actor there and picks the next state by what its
 * machine holds. The claim made in StepByStep is given back in OnEndState.
 */
#include "NPC/States/Errands/ActorGoToInteractivePointState.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/core/Transform.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorGoToInteractivePointState)

Engine::Routine ActorGoToInteractivePointState::StepByStep()
{
    Engine::Transform* point =
        _worldPoints->TakeNearestInteractivePoint(*_actorZoo, _animatorModule->Root().GetPosition(), true);
    if (point == nullptr)
    {
        StateMachine()->ChangeState(ActorStates::GoToDespawnPoint);
        // Changing the state does not leave this coroutine by itself, and the code below
        // dereferences `point`.
        co_return;
    }
    Engine::Routine walk = WalkTo(*point);
    co_await walk;
    // The cage hold comes with the cages; until an actor carries it, the errand ends by leaving.
    Velmora::Actors::StateBase* cageHold = nullptr;
    if (StateMachine()->TryGetState(ActorStates::CageHold, cageHold))
        StateMachine()->ChangeState(ActorStates::CageHold);
    else
        StateMachine()->ChangeState(ActorStates::GoToDespawnPoint);
}

void ActorGoToInteractivePointState::OnEndState(bool)
{
    // This also runs when no point was found, so the release has to be called with or without a
    // claim.
    _worldPoints->ResetInteractivePoint(*_actorZoo);
}

} // namespace Velmora::Zoo::Actors
