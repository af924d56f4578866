/*
 * Moves the body through an eased copy of the follower's position, _positionLerp, which Tick
 * advances and TeleportRoutine overwrites. OnStartState may run before the base has initialised,
 * so joining the spline is then left to a routine, and Tick returns early until the flag is set.
 * The pedestrian handlers add a cross-fade to the base's stop and resume.
 */
#include "NPC/States/Idle/SplineWalkState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/Splines/SplineModule.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

BIRDTOWN_REGISTER_COMPONENT(SplineWalkState)

void SplineWalkState::OnStartState()
{
    IdleStateBase::OnStartState();
    if (_isInitialized)
        _splineModule->Activate();
    else
        StartRoutine(ActivateWhenInitialized());
    _locomotionAnimator->Stop();
    _locomotionAnimator->ResetStrafeParameters(0.0f);
    _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.2f);
    TweenMoving(0.0f, 1.0f);
    // Comes last since it starts the physics tick; by then the locomotion has been stopped and the
    // fade is under way.
    BeginFollow();
}

void SplineWalkState::Tick(float delta)
{
    if (!_isInitialized)
        return;
    Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody();
    if (body == nullptr)
        return;
    Engine::Vector3 followerPosition;
    Engine::Quaternion followerRotation;
    _splineModule->GetTargetTransform(followerPosition, followerRotation);
    Engine::Vector3 position = body->GetPosition();
    Engine::Quaternion rotation = body->GetRotation();
    // Until the follower's record is evaluated the body holds its place, finishing only its easing.
    if (_splineModule->IsValid())
    {
        position = followerPosition;
        rotation = followerRotation;
    }
    _positionLerpTarget = position;
    // With the default speed of 10, a step of 0.02 s gives k = 0.2, so a 1 m gap shrinks to 0.8 m.
    // From 0.1 s on k stays 1: the clamp keeps a long step from overshooting the follower.
    const float k = std::clamp(_lerpSpeed * delta, 0.0f, 1.0f);
    _positionLerp += (_positionLerpTarget - _positionLerp) * k;
    body->MovePosition(_positionLerp);
    // The rotation is not eased: the body is given the follower's heading in full on each step.
    body->MoveRotation(rotation);
}

// The walk also fades back into the strafing walk on every stop and resume.
void SplineWalkState::OnPedestrianDetected()
{
    if (_isInitialized)
        _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.2f);
    SplineFollowStateBase::OnPedestrianDetected();
}

void SplineWalkState::OnPedestrianLost()
{
    _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.2f);
    SplineFollowStateBase::OnPedestrianLost();
}

void SplineWalkState::TeleportToCurrentTarget()
{
    StartRoutine(TeleportRoutine());
}

Engine::Routine SplineWalkState::TeleportRoutine()
{
    Engine::WaitForNextFrame frame;
    while (!_isInitialized)
        co_await frame;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    _splineModule->GetTargetTransform(position, rotation);
    // Resetting the eased position along with the body keeps the next tick from dragging the actor
    // back towards its old place.
    _positionLerp = position;
    if (Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody())
        body->GetTransform().SetPositionAndRotation(position, rotation);
}

} // namespace Velmora::Zoo::Actors
