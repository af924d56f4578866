/*
 * Gets an observe point for the actor, walks it there and switches to the observing state, or to
 * the way out when there is no point. OnEndState releases the point on both ways.
 */
#include "NPC/States/Errands/ActorGoToObservePointState.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/States/Errands/ErrandMoves.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorGoToObservePointState)

void ActorGoToObservePointState::Serialize(Engine::Archive& archive)
{
    archive.Field("_distanceError", _distanceError);
}

void ActorGoToObservePointState::OnStartState()
{
    ErrandMoves::BeginMixerState(*_ragdollModule, "walk");
}

Engine::Routine ActorGoToObservePointState::StepByStep()
{
    Engine::Transform* point = _worldPoints->GetObservePoint(*_actorZoo);
    if (point == nullptr)
    {
        StateMachine()->ChangeState(ActorStates::GoToDespawnPoint);
        co_return;
    }
    Engine::Routine walk = ErrandMoves::WalkTo(*_locomotion, *point, true, _distanceError);
    co_await walk;
    StateMachine()->ChangeState(ActorStates::ObserveAction);
}

void ActorGoToObservePointState::OnEndState(bool)
{
    // The point is given up on arrival too, since the change to ObserveAction ends this state;
    // that state claims the nearest one again when it starts.
    _worldPoints->ResetObservePoint(*_actorZoo);
}

} // namespace Velmora::Zoo::Actors
