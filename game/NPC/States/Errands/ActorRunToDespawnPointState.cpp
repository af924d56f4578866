#include "NPC/States/Errands/ActorRunToDespawnPointState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "NPC/States/Errands/ErrandMoves.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorRunToDespawnPointState)

void ActorRunToDespawnPointState::Serialize(Engine::Archive& archive)
{
    archive.Field("_distanceError", _distanceError);
}

void ActorRunToDespawnPointState::OnStartState()
{
    ErrandMoves::BeginMixerState(*_ragdollModule, "walk");
    _attentionModule->SetEnabled(false);
    _locomotion->SetRunFactor(1.0f);
}

Engine::Routine ActorRunToDespawnPointState::StepByStep()
{
    _pointRequests = 0;
    Engine::WaitForSeconds second(1.0f);
    Engine::Transform* point = nullptr;
    while ((++_pointRequests, point = _worldPoints->GetSpawnPoint()) == nullptr)
        co_await second;
    Engine::Routine run = ErrandMoves::WalkTo(*_locomotion, *point, true, _distanceError);
    co_await run;
    _actorZoo->Despawn();
}

void ActorRunToDespawnPointState::OnEndState(bool)
{
    _attentionModule->SetEnabled(true);
    _locomotion->SetRunFactor(0.0f);
}

} // namespace Velmora::Zoo::Actors
