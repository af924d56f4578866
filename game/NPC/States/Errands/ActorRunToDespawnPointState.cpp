/*
 * Asks for a spawn point until one is given, runs the actor there and returns it to the pool. The
 * run is the base's walk with the run factor raised to 1, which OnEndState lowers to 0 again.
 */
#include "NPC/States/Errands/ActorRunToDespawnPointState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorRunToDespawnPointState)

void ActorRunToDespawnPointState::OnStartState()
{
    ErrandWalkStateBase::OnStartState();
    _attentionModule->SetEnabled(false);
    _locomotion->SetRunFactor(1.0f);
}

Engine::Routine ActorRunToDespawnPointState::StepByStep()
{
    _pointRequests = 0;
    Engine::WaitForSeconds second(1.0f);
    Engine::Transform* point = nullptr;
    // The count goes up before the request: a point given at the third request leaves it at 3,
    // after two waits.
    while ((++_pointRequests, point = _worldPoints->GetSpawnPoint()) == nullptr)
        co_await second;
    Engine::Routine run = WalkTo(*point);
    co_await run;
    _actorZoo->Despawn();
}

void ActorRunToDespawnPointState::OnEndState(bool)
{
    _attentionModule->SetEnabled(true);
    _locomotion->SetRunFactor(0.0f);
}

} // namespace Velmora::Zoo::Actors
