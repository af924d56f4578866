/*
 * Carries an actor to a target and writes the animator parameters that match its motion. MoveTo
 * starts a coroutine that orders path, turn, approach and arrival, but the coroutine only sets
 * flags, the target and animation states. The displacement happens in RootMotionStep, which runs
 * on the animator's move event and reads those flags. _useAnimationRoot decides whether a step
 * takes its pose from the animation or computes it through PositionStep and RotationStep.
 * Construct and InitializeModule have to run before a move, because the routines use the animator
 * module and the helper transform directly.
 */
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"

#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Pathfinding/PathCalculator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "platform/pathfinding/RvoController.h"

#include <cmath>
#include <limits>

using Engine::Quaternion;
using Engine::Vector3;

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(LocomotionAnimatorModule)

namespace
{
const int StrafeHash = Engine::Animator::StringToHash("Strafe");

Vector3 Flat(const Vector3& v)
{
    return Vector3(v.x, 0.0f, v.z);
}
} // namespace

void LocomotionAnimatorModule::Construct(BodyReferencesModule& bodyReferences, AnimatorModule& animatorModule)
{
    _bodyReferences = &bodyReferences;
    _animatorModule = &animatorModule;
}

void LocomotionAnimatorModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_legsFixer", _legsFixer);
    archive.Field("_pathCalculator", _pathCalculator);
    archive.Field("_distanceToArrive", _distanceToArrive);
    archive.Field("_rotationSmoothSpeed", _rotationSmoothSpeed);
    archive.Field("_turnToMoveDuration", _turnToMoveDuration);
    Engine::CurveField(archive, "_turnInPlaceDuration", _turnInPlaceDuration);
    archive.Field("_walkSpeed", _walkSpeed);
    archive.Field("_runSpeed", _runSpeed);
    archive.Field("_strafeStopDistance", _strafeStopDistance);
    archive.Field("_velocityLerpSpeed", _velocityLerpSpeed);
    archive.Field("_idleStrafeLerpSpeed", _idleStrafeLerpSpeed);
    archive.Field("_strafeFrontPose", _strafeFrontPose);
    Engine::CurveField(archive, "_strafeForwardCurve", _strafeForwardCurve);
    Engine::CurveField(archive, "_strafeTypeCurve", _strafeTypeCurve);
    archive.Field("_runFactor", _runFactor);
    archive.Field("_runFactorLerpSpeed", _runFactorLerpSpeed);
    // A fixer that the data does not assign is looked up on the actor itself, and only on reading,
    // so writing an archive changes nothing here.
    if (archive.IsReading() && !_legsFixer)
        _legsFixer = GetComponent<LocomotionLegsFixer>();
}

void LocomotionAnimatorModule::InitializeModule()
{
    // The guard keeps a repeated initialization from creating a second helper. The helper holds
    // the current steering point and the facing wanted there.
    if (_targetTemp)
        return;
    Engine::GameObject& point = GetScene().CreateGameObject("TargetPointTemp");
    point.GetTransform().SetParent(&GetTransform(), false);
    _targetTemp = &point.GetTransform();
}

void LocomotionAnimatorModule::OnEnable()
{
    // Starting from zero velocity and the present position keeps a move made while disabled from
    // showing up as a burst of speed in the first step.
    _velocity = _velocityLerp = Vector3(0.0f);
    if (_animatorModule != nullptr)
    {
        _lastPosition = _animatorModule->Root().GetPosition();
        _moveConnection = _animatorModule->OnAnimatorMoveAction.Subscribe([this] { OnAnimatorMove(); });
    }
}

void LocomotionAnimatorModule::OnDisable()
{
    _moveConnection.Reset();
}

void LocomotionAnimatorModule::SetFloat(const char* name, float value)
{
    if (Engine::Animator* animator = _animatorModule != nullptr ? _animatorModule->Animator() : nullptr)
        animator->SetFloat(name, value);
}

void LocomotionAnimatorModule::SetTrigger(const char* name)
{
    if (Engine::Animator* animator = _animatorModule != nullptr ? _animatorModule->Animator() : nullptr)
        animator->SetTrigger(name);
}

void LocomotionAnimatorModule::OnAnimatorMove()
{
    Engine::Animator* animator = _animatorModule->Animator();
    const Engine::Time& time = GetWorld().GetTime();
    // The step time has to match the clock the animator runs on, or the measured velocity would be
    // wrong. Scaling by the animator's speed slows the movement with the animation: 0.02 s at
    // speed 0.5 becomes a step of 0.01.
    float step = animator != nullptr && animator->GetUpdateMode() != Engine::AnimatorUpdateMode::Normal
                     ? time.FixedDeltaTime()
                     : time.DeltaTime();
    RootMotionStep(step * (animator != nullptr ? animator->speed : 1.0f));
}

void LocomotionAnimatorModule::RootMotionStep(float dt)
{
    Engine::Transform& root = _animatorModule->Root();
    Vector3 p = root.GetPosition();
    // A step without time (a paused animator) measures nothing: the velocity keeps its last value.
    if (dt > 0.0f)
    {
        // Velocity is measured from where the root really went, so pushes and blocked steps count
        // too: 0.03 units in 0.02 s gives 1.5.
        _velocity = (p - _lastPosition) / dt;
        // The clamp keeps a long step from overshooting. At the default speed of 10, a step of
        // 0.02 blends by 0.2, and a step of 0.1 or more takes the new value outright.
        _velocityLerp = Engine::Lerp(_velocityLerp, _velocity, Engine::Mathf::Clamp01(_velocityLerpSpeed * dt));
        _runFactorLerp =
            Engine::Mathf::Lerp(_runFactorLerp, _runFactor, Engine::Mathf::Clamp01(_runFactorLerpSpeed * dt));
    }
    _lastPosition = p;

    Vector3 v = Flat(_velocityLerp);
    float s = Engine::Magnitude(v);
    float angle = Engine::SignedAngle(root.Forward(), v, Engine::Vectors::Up);
    // Shifts the signed angle into 0 to 360, with 180 meaning straight ahead. The next line maps
    // that to -1 to 1: an angle of 0 gives 0, 90 gives 270 and then 0.5, and both 180 and -180
    // wrap to 0 and then -1.
    _strafeDirection = Engine::Mathf::Clamp(Engine::Mathf::Repeat(angle + 180.0f, 360.0f), 0.0f, 360.0f);
    float strafeDirection = (_strafeDirection - 180.0f) / 180.0f;
    // Speed is split over two parameters. Below 1 it only moves along the curve for Moving while
    // StrafeSpeed stays at 1; above 1 Moving is saturated and StrafeSpeed grows. A speed of 0.3
    // gives 0.3 and 1 with the default curve.
    SetFloat("Moving", _strafeTypeCurve.Evaluate(std::min(s, 1.0f)));
    SetFloat("MovingType", _runFactorLerp);
    SetFloat("StrafeDirection", strafeDirection);
    SetFloat("StrafeForward", std::fabs(_strafeForwardCurve.Evaluate(strafeDirection)));
    SetFloat("StrafeSpeed", std::max(s, 1.0f));
    SetFloat("StrafeFrontPose", _strafeFrontPose);

    Engine::Transform* target = _target.Get();
    Engine::Rigidbody* body = _bodyReferences != nullptr ? _bodyReferences->Rigidbody() : nullptr;
    // The parameters are already written at this point, so an actor without a target still blends
    // down to rest, but its pose is left alone.
    if (target == nullptr)
        return;
    Engine::Animator* animator = _animatorModule->Animator();
    Vector3 position = animator != nullptr ? animator->rootPosition() : p;
    Quaternion rotation = animator != nullptr ? animator->rootRotation() : root.GetRotation();
    float k = Engine::Mathf::Clamp01(dt * _idleStrafeLerpSpeed);
    if (_useAnimationRoot)
    {
        // This factor fades out while the animation drives the body and back in afterwards. It
        // scales the time given to the computed step, so walking eases in: at the default speed of
        // 2, a step of 0.02 adds 4 percent of the remaining gap.
        _idleStrafeLerp = Engine::Mathf::Lerp(_idleStrafeLerp, 0.0f, k);
        // The turn toward the target is added on top of the animation's own rotation, with the
        // full step time.
        if (_forceRotateToTarget)
            rotation = RotationStep(rotation, target->GetPosition(), dt);
    }
    else
    {
        _idleStrafeLerp = Engine::Mathf::Lerp(_idleStrafeLerp, 1.0f, k);
        // The target itself is the steering point until a path is ready, so the actor heads
        // straight for it in the meantime.
        Vector3 steering = target->GetPosition();
        ::PathCalculator* calculator = _pathCalculator.Get();
        if (_pathfindingType != PathfindingType::Off && calculator != nullptr && calculator->IsPathReady())
            steering = calculator->Calculate(_isMoving, dt);
        // The rebuild is requested after this step's steering point was read, so the point comes
        // from the path that was ready before.
        if (_pathfindingType == PathfindingType::Always && calculator != nullptr)
            calculator->RebuildPath(target->GetPosition());
        // RotationStep reads the helper's forward while strafing, so the helper must get the
        // target's rotation before that call.
        if (_targetTemp)
            _targetTemp->SetPositionAndRotation(steering, target->GetRotation());
        position = PositionStep(steering, dt * _idleStrafeLerp);
        // Height comes from the body or the root, never from the computed step, which therefore
        // changes only x and z.
        position.y = body != nullptr ? body->GetPosition().y : p.y;
        rotation = RotationStep(rotation, steering, dt * _idleStrafeLerp);
    }
    if (body != nullptr)
    {
        body->MovePosition(position);
        body->MoveRotation(rotation);
    }
    else
        root.SetPositionAndRotation(position, rotation);
}

Vector3 LocomotionAnimatorModule::PositionStep(const Vector3& steeringPoint, float t)
{
    Engine::Transform& root = _animatorModule->Root();
    Vector3 rootPosition = root.GetPosition();
    // The smoothed run factor picks a speed between walk and run: with the defaults, 0.5 gives 1.5
    // + 1.5 * 0.5 = 2.25.
    float speed = _walkSpeed + (_runSpeed - _walkSpeed) * Engine::Mathf::Clamp01(_runFactorLerp);
    // This vector only feeds the slowdown below. While strafing it shrinks as the steering point
    // nears; otherwise it is a unit vector, which keeps full speed with the default stop distance.
    Vector3 d = _isStrafingPosition ? Flat(steeringPoint - rootPosition) : root.Forward();
    Vector3 flatRoot(rootPosition.x, 0.0f, rootPosition.z);
    Vector3 delta(0.0f);
    Platform::RvoController* agent =
        _pathCalculator && _pathCalculator->rvoController ? _pathCalculator->rvoController.Get() : nullptr;
    if (agent != nullptr && agent->IsActiveAndEnabled())
    {
        // The agent needs this step's target and speed before it is asked for the delta. Without
        // an active agent the step is a straight line to the steering point.
        agent->SetTarget(steeringPoint, speed, speed);
        delta = agent->CalculateMovementDelta(flatRoot, t);
    }
    else
        delta = Engine::Normalize(Flat(steeringPoint - rootPosition)) * speed * t;
    // Within the stop distance the step shrinks in proportion: 0.1 away with a distance of 0.2
    // halves it. A stop distance of zero or less turns the slowdown off and avoids the division.
    float f = _strafeStopDistance > 0.0f ? Engine::Mathf::Clamp01(Engine::Magnitude(d) / _strafeStopDistance) : 1.0f;
    return Vector3(rootPosition.x + delta.x * f, delta.y * f, rootPosition.z + delta.z * f);
}

Quaternion LocomotionAnimatorModule::RotationStep(const Quaternion& rotation, const Vector3& steeringPoint, float t)
{
    // While strafing the actor takes the helper's facing, which is the target's; otherwise it
    // looks where it is going.
    Vector3 look = _isStrafingRotation && _targetTemp ? _targetTemp->Forward()
                                                      : steeringPoint - _animatorModule->Root().GetPosition();
    look = Flat(look);
    // The limit is squared, so a steering point closer than 0.1 units no longer turns the actor; a
    // direction that short would swing with every small shift.
    if (Engine::SqrMagnitude(look) <= 0.01f)
        return rotation;
    return Engine::Slerp(rotation, Engine::LookRotation(look, Engine::Vectors::Up), _rotationSmoothSpeed * t);
}

Vector3 LocomotionAnimatorModule::FlatDirectionTo(const Vector3& point)
{
    return Engine::Normalize(Flat(point - _animatorModule->Root().GetPosition()));
}

float LocomotionAnimatorModule::FlatDistanceTo(const Vector3& point)
{
    return Engine::Magnitude(Flat(point - _animatorModule->Root().GetPosition()));
}

bool LocomotionAnimatorModule::IsNear(const Vector3& point, float distance)
{
    return FlatDistanceTo(point) <= distance;
}

void LocomotionAnimatorModule::Stop()
{
    if (_coroutine)
    {
        StopRoutine(_coroutine);
        _coroutine = {};
    }
    // Without a target RootMotionStep stops moving the body, and the flags below return to their
    // resting values for the next move.
    _target.Reset();
    _isStrafingPosition = true;
    _isStrafingRotation = true;
    _useAnimationRoot = false;
    _isMoving = false;
}

void LocomotionAnimatorModule::ForceRebuildPath()
{
    if (Engine::Transform* target = _target.Get(); target != nullptr && _pathCalculator)
        _pathCalculator->RebuildPath(target->GetPosition());
}

void LocomotionAnimatorModule::ResetStrafeParameters(float moving)
{
    // These values last until the next RootMotionStep, which writes the same parameters from the
    // measured velocity.
    SetFloat("Moving", moving);
    SetFloat("MovingType", 0.0f);
    SetFloat("StrafeDirection", 0.0f);
    SetFloat("StrafeForward", 0.0f);
    SetFloat("StrafeFrontPose", 0.0f);
    SetFloat("StrafeSpeed", _walkSpeed);
}

Engine::RoutineHandle LocomotionAnimatorModule::MoveTo(Engine::Transform& target, LocomotionType locomotionType,
                                                       PathfindingType pathfindingType, bool waitForEnd,
                                                       float distanceError, bool forceTurnInPlace, bool turnOnStart,
                                                       bool turnAtEnd)
{
    // Stop comes before the activity check, so a call on an inactive object still ends the
    // previous move and then returns an empty handle.
    Stop();
    if (!GetGameObject().ActiveInHierarchy())
        return {};
    _coroutine = StartRoutine(MoveRoutine(Engine::Ref<Engine::Transform>(target), locomotionType, pathfindingType,
                                          waitForEnd, distanceError, forceTurnInPlace, turnOnStart, turnAtEnd));
    return _coroutine;
}

Engine::RoutineHandle LocomotionAnimatorModule::TurnToTarget(Engine::Transform& target, bool toMove)
{
    return TurnToDirection(FlatDirectionTo(target.GetPosition()), toMove);
}

Engine::RoutineHandle LocomotionAnimatorModule::TurnToDirection(const Vector3& forward, bool toMove)
{
    Stop();
    if (!GetGameObject().ActiveInHierarchy())
        return {};
    // The handle goes to the caller alone and is not kept in _coroutine, which is why a later Stop
    // does not reach this turn.
    return StartRoutine(TurnRoutine(forward, toMove));
}

// The target is held as a Ref by value because it can disappear while the routine is suspended;
// the tests after the waits notice that.
Engine::Routine LocomotionAnimatorModule::MoveRoutine(Engine::Ref<Engine::Transform> target,
                                                      LocomotionType locomotionType, PathfindingType pathfindingType,
                                                      bool waitForEnd, float distanceError, bool forceTurnInPlace,
                                                      bool turnOnStart, bool turnAtEnd)
{
    _isMoving = true;
    _animatorModule->CrossFadeInFixedTime(StrafeHash, 0.1f);
    Engine::WaitForSeconds shortPause(0.1f);
    // The pause lasts as long as the fade, and _target is still empty, so the body stays put until
    // the Strafe state has blended in.
    co_await shortPause;
    if (!target)
    {
        Stop();
        co_return;
    }
    _target = target;
    _pathfindingType = pathfindingType;
    ::PathCalculator* calculator = _pathCalculator.Get();
    if (pathfindingType != PathfindingType::Off && calculator != nullptr)
    {
        calculator->RebuildPath(target->GetPosition());
        Engine::WaitUntil pathReady([calculator] { return calculator->IsPathReady(); });
        co_await pathReady;
        // Puts the helper on the path's steering point, so that the opening turn faces the way the
        // path leads and not the target behind a corner.
        if (_targetTemp)
            _targetTemp->SetPosition(calculator->Calculate(false, 1.0f));
    }
    else if (_targetTemp && target)
        _targetTemp->SetPositionAndRotation(target->GetPosition(), target->GetRotation());
    bool strafing = locomotionType == LocomotionType::Strafing;
    _isStrafingPosition = strafing;
    _isStrafingRotation = strafing;
    if (turnOnStart && target)
    {
        Vector3 direction =
            strafing && _targetTemp ? _targetTemp->Forward() : FlatDirectionTo(_targetTemp->GetPosition());
        // A target beyond the arrival distance lets the turn flow into walking. At 0.6 away with
        // the default distance of 1, the actor turns on the spot instead.
        bool toMove = !forceTurnInPlace && FlatDistanceTo(target->GetPosition()) > _distanceToArrive;
        Engine::Routine turn = TurnRoutine(direction, toMove);
        co_await turn;
        if (!toMove)
            _animatorModule->CrossFadeInFixedTime(StrafeHash, 0.2f);
    }
    // Without waiting, the event below fires right after the opening turn and IsMoving drops, but
    // _target stays set, so the steps keep carrying the actor toward it.
    if (waitForEnd)
    {
        // The approach has two stages: at full pace up to the arrival distance, then a slowed
        // finish down to distanceError. A target that disappears ends both waits, and the routine
        // still runs on to its event.
        Engine::WaitWhile approaching([this, target]
                                      { return target && FlatDistanceTo(target->GetPosition()) >= _distanceToArrive; });
        co_await approaching;
        _animatorModule->CrossFadeInFixedTime(StrafeHash, 0.2f);
        // Switches on the slowdown in PositionStep for the last stretch, while the facing keeps
        // following the chosen locomotion type.
        _isStrafingPosition = true;
        Engine::WaitUntil arrived([this, target, distanceError]
                                  { return !target || IsNear(target->GetPosition(), distanceError); });
        co_await arrived;
        Engine::WaitForSeconds settle(0.5f);
        co_await settle;
        // A strafing actor has been turning to the target's facing all along, so only the other
        // kind needs a final turn.
        if (turnAtEnd && !strafing && target)
        {
            Engine::Routine turn = TurnRoutine(target->Forward(), false);
            co_await turn;
            // From here RotationStep holds the target's facing; otherwise an actor pushed away
            // would turn back toward the steering point.
            _isStrafingPosition = true;
            _isStrafingRotation = true;
        }
    }
    // Listeners run while IsMoving is still true.
    OnDestinationReached.Invoke();
    _coroutine = {};
    _isMoving = false;
}

// The direction is taken by value because the routine outlives the expression that produced it.
Engine::Routine LocomotionAnimatorModule::TurnRoutine(Vector3 direction, bool toMove)
{
    _useAnimationRoot = true;
    float a = Engine::SignedAngle(_animatorModule->Root().Forward(), direction, Engine::Vectors::Up);
    // Scales the signed angle to -1 to 1, so a turn of 90 degrees writes 0.5.
    SetFloat("TurnDirection", a / 180.0f);
    if (toMove)
    {
        SetTrigger("TurnToMoveTrigger");
        Engine::WaitForSeconds turning(_turnToMoveDuration);
        co_await turning;
        // The actor is already stepping when this turn ends, so the computed movement takes over
        // at full speed instead of easing in from zero.
        _idleStrafeLerp = 1.0f;
    }
    else
    {
        SetTrigger("TurnToIdleTrigger");
        // The wait grows with the size of the turn: 90 degrees reads the default curve at 0.5 and
        // gives 0.65 s. The lower bound holds for curves that go below 0.1.
        Engine::WaitForSeconds turning(std::max(_turnInPlaceDuration.Evaluate(std::fabs(a / 180.0f)), 0.1f));
        co_await turning;
    }
    _useAnimationRoot = false;
}

} // namespace Velmora::Actors
