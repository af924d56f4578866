/*
 * Moves an actor along a spline by suspending its own locomotion and making its body kinematic.
 * Initialising briefly runs the spline follower to put the idle point on it;
 * ActivateWhenInitialized later joins the follower, and BeginFollow takes over the body and
 * registers the fixed tick. A detected pedestrian halts the follower and starts a countdown that
 * ends in a panic run unless the pedestrian is lost first. OnEndState undoes what BeginFollow did
 * and leaves the idle point where the follower stopped.
 */
#include "NPC/States/Idle/SplineFollowStateBase.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Pathfinding/PathCalculator.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/Splines/SplineModule.h"
#include "NPC/Splines/SplinePoint.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"
#include "platform/pathfinding/RvoController.h"

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

// Defined here, where UpdateHandle is a complete type, as deleting it through its smart pointer
// requires.
SplineFollowStateBase::~SplineFollowStateBase() = default;

void SplineFollowStateBase::ConstructFollow(Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                                            SplineModule& splineModule, Velmora::Actors::AnimatorModule& animatorModule,
                                            Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator,
                                            PersistentUpdateService& persistentUpdateService,
                                            PedestrianSensorModule* pedestrianSensor)
{
    _bodyReferencesModule = &bodyReferencesModule;
    _splineModule = &splineModule;
    _animatorModule = &animatorModule;
    _locomotionAnimator = &locomotionAnimator;
    _persistentUpdateService = &persistentUpdateService;
    _pedestrianSensor = pedestrianSensor;
}

void SplineFollowStateBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxWaitTime", _maxWaitTime);
    archive.Field("_lerpSpeed", _lerpSpeed);
}

void SplineFollowStateBase::OnDestroy()
{
    // The ticks and the tween call back into the actor, so they go before the base destroys the
    // idle point.
    RemoveTicks();
    _movingTween.Kill();
    IdleStateBase::OnDestroy();
}

void SplineFollowStateBase::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    // One handle serves both the fixed tick and the wait countdown; a repeated initialisation
    // keeps the existing one.
    if (PersistentUpdateService* service = _persistentUpdateService.Get(); service != nullptr && !_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(service->CreateUpdateHandle(this));
    // Runs on over later frames. Until it finishes, the idle point keeps the pose the base gave
    // it.
    StartRoutine(InitializeRoutine());
}

Engine::Routine SplineFollowStateBase::InitializeRoutine()
{
    Engine::WaitForNextFrame frame;
    while (!_splineModule->IsInitialized())
        co_await frame;
    _splineModule->Activate();
    // The record joins at the next scheduling and reads valid after its first evaluation; a few frames at
    // most, else the follower's own pose stands in.
    co_await frame;
    // Together with the frame above this waits nine frames at most. A follower valid after the
    // first one skips the loop.
    for (int i = 0; i < 8 && !_splineModule->IsValid(); ++i)
        co_await frame;
    PlaceIdlePointOnFollower();
    _splineModule->Deactivate();
    // Set only after the Deactivate above, so that ActivateWhenInitialized cannot join the
    // follower and have it switched off again here.
    _isInitialized = true;
}

Engine::Routine SplineFollowStateBase::ActivateWhenInitialized()
{
    Engine::WaitForNextFrame frame;
    while (!_isInitialized)
        co_await frame;
    _splineModule->Activate();
    // Gives the follower a frame to take up its place before the actor is snapped onto it.
    co_await frame;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    _splineModule->GetTargetTransform(position, rotation);
    _animatorModule->Root().SetPositionAndRotation(position, rotation);
}

void SplineFollowStateBase::PlaceIdlePointOnFollower()
{
    // Calls the base version on purpose: the override below would restart the spline at another
    // place.
    Engine::Transform* point = IdleStateBase::TargetPoint();
    if (point == nullptr)
        return;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    _splineModule->GetTargetTransform(position, rotation);
    point->SetPositionAndRotation(position, rotation);
}

// Not a plain read once initialised: each call moves the idle point to the closest place on the
// spline and restarts the spline there, so that an actor sent back resumes where it arrives.
// Before that it returns the base's point untouched.
Engine::Transform* SplineFollowStateBase::TargetPoint() const
{
    Engine::Transform* point = IdleStateBase::TargetPoint();
    if (!_isInitialized || point == nullptr)
        return point;
    const SplineModule::ClosestPoint closest = _splineModule->GetClosestPointOnSpline(10.0f);
    _splineModule->ReinitializeSpline(closest.T);
    point->SetPositionAndRotation(closest.Position, closest.Rotation);
    return point;
}

void SplineFollowStateBase::HoldLocomotion()
{
    // Stopped while still enabled, then switched off together with local avoidance, so that
    // neither moves the body against the spline.
    _locomotionAnimator->Stop();
    if (Velmora::Actors::LocomotionLegsFixer* legs = _locomotionAnimator->LegsFixer())
        legs->SetIsForceIgnore(true);
    _locomotionAnimator->SetEnabled(false);
    if (::PathCalculator* calculator = _locomotionAnimator->PathCalculator(); calculator && calculator->rvoController)
        calculator->rvoController->SetEnabled(false);
}

void SplineFollowStateBase::ReleaseLocomotion()
{
    _locomotionAnimator->SetEnabled(true);
    if (::PathCalculator* calculator = _locomotionAnimator->PathCalculator(); calculator && calculator->rvoController)
        calculator->rvoController->SetEnabled(true);
    if (Velmora::Actors::LocomotionLegsFixer* legs = _locomotionAnimator->LegsFixer())
        legs->SetIsForceIgnore(false);
}

void SplineFollowStateBase::BeginFollow()
{
    HoldLocomotion();
    if (Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody())
    {
        // Remembered for OnEndState. A second BeginFollow without an end between them would record
        // the kinematic state set here and lose the real one.
        _kinematicBefore = body->IsKinematic();
        _holdsBody = true;
        body->SetIsKinematic(true);
        // Both start at the body's position, so there is no distance to close at first.
        _positionLerp = _positionLerpTarget = body->GetPosition();
    }
    SubscribePedestrians();
    RegisterTicks();
}

void SplineFollowStateBase::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    _splineModule->Deactivate();
    // An actor that returns to its idle comes back to where it left the spline, not to where it
    // began.
    PlaceIdlePointOnFollower();
    // _holdsBody is false when BeginFollow never ran or found no body; the flag in
    // _kinematicBefore then means nothing and is not applied.
    if (Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody(); body != nullptr && _holdsBody)
        body->SetIsKinematic(_kinematicBefore);
    _holdsBody = false;
    if (!byDestroy)
        ReleaseLocomotion();
    UnsubscribePedestrians();
    RemoveTicks();
}

void SplineFollowStateBase::SubscribePedestrians()
{
    if (_pedestrianSensor == nullptr)
        return;
    // These connections are this class's own. The base's members of the same name are private and
    // follow the player sensor, so ending the base state does not release these.
    _detectedConnection = _pedestrianSensor->OnPedestrianDetected().Subscribe([this] { OnPedestrianDetected(); });
    _lostConnection = _pedestrianSensor->OnPedestrianLost().Subscribe([this] { OnPedestrianLost(); });
}

void SplineFollowStateBase::UnsubscribePedestrians()
{
    _detectedConnection.Reset();
    _lostConnection.Reset();
}

void SplineFollowStateBase::OnPedestrianDetected()
{
    // Deactivating now would switch the follower off while InitializeRoutine waits for it to
    // become valid.
    if (!_isInitialized)
        return;
    _splineModule->Deactivate();
    TweenMoving(1.0f, 0.0f);
    StartWait();
}

void SplineFollowStateBase::OnPedestrianLost()
{
    // Also before initialisation: the follower refuses to join without a spline of its own.
    _splineModule->Activate();
    TweenMoving(0.0f, 1.0f);
    StopWait();
}

void SplineFollowStateBase::StartWait()
{
    // Clears an earlier registration, so repeated detections restart the countdown instead of
    // adding a second one.
    StopWait();
    _isWaiting = true;
    _waitTimeLeft = _maxWaitTime;
    if (PersistentUpdateService* service = _persistentUpdateService.Get(); service != nullptr && _updateHandle)
        service->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float) { WaitTick(); }, *_updateHandle, true);
}

void SplineFollowStateBase::StopWait()
{
    _isWaiting = false;
    // Removes only the regular update; the fixed tick on the same handle keeps running.
    if (PersistentUpdateService* service = _persistentUpdateService.Get(); service != nullptr && _updateHandle)
        service->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
}

void SplineFollowStateBase::WaitTick()
{
    if (!_isWaiting)
        return;
    // Unscaled: a slowed game does not lengthen the wait. The tick service stops while the game is paused,
    // so a pause holds it.
    _waitTimeLeft -= GetRuntime().GetTime().UnscaledDeltaTime();
    // With a wait of 2 seconds and ticks of 0.5, the fourth tick reaches 0 and the actor runs. A
    // wait of zero ends on the first tick.
    if (_waitTimeLeft > 0.0f)
        return;
    StopWait();
    StateMachine()->ChangeState(ActorStates::ActorPanicRun);
}

void SplineFollowStateBase::TweenMoving(float from, float to)
{
    // Two tweens alive at once would both write MOVING.
    _movingTween.Kill();
    Engine::Animator* animator = _animatorModule->Animator();
    if (animator == nullptr)
        return;
    // The animator can be destroyed before the tween ends, so the callback holds a Ref and checks
    // it at each step.
    Engine::Ref<Engine::Animator> target = animator;
    _movingTween = GetRuntime().Tweens().Value(from, to, 0.2f,
                                               [target](float value)
                                               {
                                                   if (Engine::Animator* a = target.Get())
                                                       a->SetFloat(Fields::Parameters::MOVING, value);
                                               });
}

void SplineFollowStateBase::RegisterTicks()
{
    PersistentUpdateService* service = _persistentUpdateService.Get();
    // Guards against a second registration. Without a service or handle _ticking stays false, and
    // RemoveTicks has no fixed update to remove.
    if (_ticking || service == nullptr || !_updateHandle)
        return;
    _ticking = true;
    service->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float delta) { Tick(delta); }, *_updateHandle, true);
}

void SplineFollowStateBase::RemoveTicks()
{
    // Comes before the _ticking test because a countdown can be registered without the fixed tick.
    StopWait();
    if (!_ticking)
        return;
    _ticking = false;
    if (PersistentUpdateService* service = _persistentUpdateService.Get(); service != nullptr && _updateHandle)
        service->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
}

} // namespace Velmora::Zoo::Actors
