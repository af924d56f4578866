/*
 * Switches the attention module on when the state starts and off when it ends, and in between runs
 * a step routine that asks the locomotion animator to turn the actor. The routine's loop has no
 * exit of its own: the state machine stops it when the state changes.
 */
#include "Actors/Modules/StateMachine/ActorStates/ActorWalkState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorWalkState)

void ActorWalkState::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetPoint1", _targetPoint1);
    archive.Field("_targetPoint2", _targetPoint2);
}

void ActorWalkState::OnStartState()
{
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(true);
}

Engine::Routine ActorWalkState::StepByStep()
{
    _turnsStarted = 0;
    Engine::WaitForSeconds first(5.0f);
    co_await first;
    while (true)
    {
        if (_locomotion != nullptr && _locomotionAnimatorModule != nullptr)
        {
            Engine::Transform& target = _locomotion->GetTransform();
            ++_turnsStarted;
            Engine::RoutineHandle turn = _locomotionAnimatorModule->TurnToTarget(target, false);
            Engine::WaitWhile turning([this, turn] { return GetRuntime().Routines().IsRunning(turn); });
            co_await turning;
        }
        // The wait begins after the turn has finished, so the turn's own length adds to the
        // period: with turns of 1 s, they start 5 s, 16 s and 27 s into the state.
        Engine::WaitForSeconds wait(5.0f);
        co_await wait;
        Engine::WaitForSeconds again(5.0f);
        co_await again;
    }
}

void ActorWalkState::OnEndState(bool)
{
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(false);
}

} // namespace Velmora::Actors
