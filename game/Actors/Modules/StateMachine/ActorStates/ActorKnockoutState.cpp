/*
 * Starting the state switches off what would fight the ragdoll, activates it and announces the
 * knock-out. Each update then adds to a calm timer that movement or a grab sets back to zero, and
 * a full timer asks the state machine for the stand-up. Ending the state restores the modules and
 * hands the ragdoll's deactivation to the task scheduler, or does it at once without one.
 * `_isSetUp` brackets this cycle: updates outside it are ignored.
 */
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/ImposterModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Pathfinding/PathCalculator.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"

#include "platform/pathfinding/RvoController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorKnockoutState)

void ActorKnockoutState::Construct(RagdollModule& ragdollModule, BodyReferencesModule& bodyReferences, EyesModule* eyes,
                                   Actor* actor, AttentionModule* attentionModule, LocomotionAnimatorModule* locomotion,
                                   AnimatorModule* animatorModule, EmotionsModule* emotionsModule,
                                   ImposterModule* imposterModule, Velmora::Zoo::Actors::ActorPersonality* personality,
                                   GameplayEventSystem* gameplayEvents, TaskScheduler* taskScheduler)
{
    // The two references are used without null checks. The optional modules are checked at each
    // use, while `_actor` is only passed on to the events.
    _ragdollModule = &ragdollModule;
    _bodyReferences = &bodyReferences;
    _eyes = eyes;
    _actor = actor;
    _attentionModule = attentionModule;
    _locomotion = locomotion;
    _animatorModule = animatorModule;
    _emotionsModule = emotionsModule;
    _imposterModule = imposterModule;
    _personality = personality;
    _gameplayEvents = gameplayEvents;
    _taskScheduler = taskScheduler;
}

void ActorKnockoutState::Serialize(Engine::Archive& archive)
{
    // Only the tuning values and the collider are archived; the timer and the flags are run-time
    // state that OnStartState sets.
    archive.Field("_checkTime", _checkTime);
    archive.Field("_checkVelocity", _checkVelocity);
    archive.Field("_checkAngularVelocity", _checkAngularVelocity);
    archive.Field("_mainCollider", _mainCollider);
}

void ActorKnockoutState::SetLocomotionActive(bool active)
{
    if (_locomotion == nullptr)
        return;
    // Walking is stopped while the module is still enabled, before it is switched off below.
    if (!active)
        _locomotion->Stop();
    // The leg fixer takes the opposite sense: it is told to ignore exactly while locomotion is
    // inactive.
    if (LocomotionLegsFixer* legs = _locomotion->LegsFixer())
        legs->SetIsForceIgnore(!active);
    _locomotion->SetEnabled(active);
    if (::PathCalculator* path = _locomotion->PathCalculator(); path != nullptr && path->rvoController)
        path->rvoController->SetEnabled(active);
}

void ActorKnockoutState::OnStartState()
{
    if (Engine::Collider* collider = _mainCollider.Get())
        collider->SetEnabled(false);
    // Cleared first so that an update arriving during the set-up does not count time.
    _isSetUp = false;
    SetLocomotionActive(false);
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(false);
    if (_imposterModule != nullptr && _imposterModule->IsImposter())
        _imposterModule->DeactivateImposter();
    for (const auto& socket : _bodyReferences->Sockets())
        if (socket)
            socket->ForceUnattach(false);
    // Read before the ragdoll is activated, so the saved flag is the one from ordinary play.
    if (Engine::Rigidbody* root = _bodyReferences->Rigidbody())
        _rootWasKinematic = root->IsKinematic();
    if (_animatorModule != nullptr)
        _animatorModule->CrossFadeInFixedTime(ActorAnimatorFields::States::KNOCKOUT, 0.2f);
    _ragdollModule->ActivateRagdoll();
    _checkTimer = 0.0f;
    if (_eyes != nullptr)
        _eyes->ToggleForceEyesClose(true);
    // Set before the events go out, so a listener that calls back finds the ragdoll activated and
    // the timer at zero.
    _isSetUp = true;
    // An actor without a personality counts as a pedestrian; any type other than Pedestrian raises
    // the police event.
    if (_gameplayEvents != nullptr)
    {
        ::ActorType type = _personality != nullptr ? _personality->ActorType() : ::ActorType::Pedestrian;
        if (type != ::ActorType::Pedestrian)
            _gameplayEvents->InvokeOnPoliceKnockedOut(_actor);
        else
            _gameplayEvents->InvokeOnPedestrianKnockedOut(_actor);
    }
    // The limp body may be grabbed and carried.
    for (const auto& pickup : _bodyReferences->Pickups())
        if (pickup)
            pickup->IsAttractable = true;
}

bool ActorKnockoutState::IsHeld() const
{
    // One grabbed pickup is enough; empty entries are skipped.
    for (const auto& pickup : _bodyReferences->Pickups())
        if (pickup && pickup->CheckIsGrabbed())
            return true;
    return false;
}

void ActorKnockoutState::OnUpdateState(float delta)
{
    if (!_isSetUp)
        return;
    // Time is added first and cleared afterwards, so a frame with movement contributes nothing.
    // With the default values, 4.9 calm seconds followed by one frame at 0.6 metres per second
    // start the full 5 seconds again. Speeds exactly at a limit still count as calm. Without a
    // root bone only a grab resets the timer.
    _checkTimer += delta;
    if (Engine::Rigidbody* root = _ragdollModule->RootBone())
    {
        if (Engine::Magnitude(root->GetVelocity()) > _checkVelocity)
            _checkTimer = 0.0f;
        else if (Engine::Magnitude(root->GetAngularVelocity()) > _checkAngularVelocity || IsHeld())
            _checkTimer = 0.0f;
    }
    else if (IsHeld())
        _checkTimer = 0.0f;
    // A check time of zero stands the actor up on the first update, even if it is moving, because
    // the timer is never below zero.
    if (_checkTime >= 0.0f && _checkTimer >= _checkTime)
        StateMachine()->ChangeState(ActorStatesBase::Standup);
}

void ActorKnockoutState::OnEndState(bool byDestroy)
{
    // Cleared ahead of the early return, so updates are ignored after destruction begins as well.
    _isSetUp = false;
    // The actor is going: switching its modules back on would register ticks of components being destroyed.
    if (byDestroy)
        return;
    // The template's root body is kinematic by design; it gets back the flag it had.
    if (Engine::Rigidbody* root = _bodyReferences->Rigidbody())
        root->SetIsKinematic(_rootWasKinematic);
    if (Engine::Collider* collider = _mainCollider.Get())
        collider->SetEnabled(true);
    _isSetUp = false;
    // Undoes the switches made at the start: the leg fixer, the locomotion module and the
    // avoidance controller come back together.
    SetLocomotionActive(true);
    if (_attentionModule != nullptr)
        _attentionModule->SetEnabled(true);
    if (_eyes != nullptr)
        _eyes->ToggleForceEyesClose(false);
    if (_emotionsModule != nullptr)
        _emotionsModule->ResetEmotion(1.0f);
    // Later, on a physics step; the stand-up deactivates it itself when it moves the actor home.
    Engine::Ref<RagdollModule> ragdoll(_ragdollModule);
    // The queued action holds a Ref and resolves it only when it runs, because the actor may be
    // destroyed in between; a raw pointer would then dangle.
    if (_taskScheduler != nullptr)
        _taskScheduler->PushAction(
            [ragdoll]
            {
                if (RagdollModule* module = ragdoll.Get())
                    module->DeactivateRagdoll();
            });
    else
        _ragdollModule->DeactivateRagdoll();
}

} // namespace Velmora::Actors
