/*
 * Holds the actor at an observe point while its animation pack plays, then sends it on to an
 * interactive point. OnStartState changes the body, the mixer, the head IK and the point claim,
 * and OnEndState undoes these so that the next state can walk. StepByStep only picks and awaits
 * the pack.
 */
#include "NPC/States/Errands/ActorObserveActionState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/States/Errands/ErrandMoves.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorObserveActionState)

void ActorObserveActionState::Serialize(Engine::Archive& archive)
{
    archive.Field("_crossfade", _crossfade);
    archive.Field("_bodyWeight", _bodyWeight);
    archive.Field("_idleDurationRange", _idleDurationRange);
    archive.Field("_actionsPerPack", _actionsPerPack);
    archive.Field("_animationPack", _animationPack);
}

void ActorObserveActionState::OnStartState()
{
    if (Engine::Rigidbody* body = _bodyReferences->Rigidbody())
    {
        // Read before the body is made kinematic; the other way round, OnEndState would put back
        // true for a body that was not kinematic.
        _wasKinematic = body->IsKinematic();
        body->SetIsKinematic(true);
    }
    ErrandMoves::BeginMixerState(*_ragdollModule, "interaction");
    _headIKModule->SetBodyWeight(_bodyWeight);
    // The walking state released its point when it ended, so the claim is made anew, by where the
    // actor now stands.
    _worldPoints->TakeNearestObservePoint(*_actorZoo, _animatorModule->Root().GetPosition());
}

Engine::Routine ActorObserveActionState::StepByStep()
{
    _animationPack.SetRandomState();
    Engine::Routine pack = _animationPack.StepByStep(*_animatorModule, _idleDurationRange, _actionsPerPack, _crossfade);
    co_await pack;
    StateMachine()->ChangeState(ActorStates::GoToInteractPoint);
}

void ActorObserveActionState::OnEndState(bool)
{
    if (Engine::Rigidbody* body = _bodyReferences->Rigidbody())
        body->SetIsKinematic(_wasKinematic);
    ErrandMoves::BeginMixerState(*_ragdollModule, "walk");
    // The pack may have left the animator in one of its own states, so the walking pose is faded
    // back in.
    _animatorModule->CrossFadeInFixedTime(Velmora::Actors::ActorAnimatorFields::States::STRAFE, 0.2f);
    _headIKModule->ResetBodyWeight();
    _worldPoints->ResetObservePoint(*_actorZoo);
}

} // namespace Velmora::Zoo::Actors
