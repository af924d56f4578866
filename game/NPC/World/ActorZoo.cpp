/*
 * Places a pooled actor in the world and starts its errands, or switches its object off. Construct
 * must have supplied the modules first, because Spawn uses them without a null test.
 */
#include "NPC/World/ActorZoo.h"

#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorZoo)

void ActorZoo::Spawn(const Engine::Transform& spawnPoint)
{
    // Moving the root before activation keeps the actor from showing at the place it last left.
    Engine::Transform& root = _animatorModule->Root();
    root.SetPosition(spawnPoint.GetPosition());
    root.SetRotation(spawnPoint.GetRotation());
    GetGameObject().SetActive(true);
    _personality->SetupPersonality();
    _stateMachineModule->ChangeState(ActorStates::GoToObservePoint);
}

void ActorZoo::Despawn()
{
    GetGameObject().SetActive(false);
}

} // namespace Velmora::Zoo::Actors
