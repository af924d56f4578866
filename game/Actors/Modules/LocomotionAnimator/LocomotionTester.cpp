/*
 * Moves an actor to a target with locomotion logic much like LocomotionAnimatorModule's, but
 * without paths, avoidance or a physics body. Update or FixedUpdate measures the root's velocity
 * and writes the blend parameters, while the animator's move event places the root. MoveRoutine
 * links the two by switching _rootMotion on for the opening turn and _isStrafing on or off for the
 * walk.
 */
#include "Actors/Modules/LocomotionAnimator/LocomotionTester.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(LocomotionTester)

void LocomotionTester::Serialize(Engine::Archive& archive)
{
    archive.Field("_target", _target);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_rotationSmoothSpeed", _rotationSmoothSpeed);
    archive.Field("_turnDuration", _turnDuration);
    archive.Field("_distanceToArrive", _distanceToArrive);
    archive.Field("_walkSpeed", _walkSpeed);
    archive.Field("_runSpeed", _runSpeed);
    archive.Field("_strafeStopDistance", _strafeStopDistance);
    archive.Field("_velocityLerpSpeed", _velocityLerpSpeed);
    archive.Field("_strafeFrontPose", _strafeFrontPose);
    archive.Field("_runFactor", _runFactor);
    archive.Field("_runFactorLerpSpeed", _runFactorLerpSpeed);
}

void LocomotionTester::OnEnable()
{
    if (_animatorModule != nullptr)
        _moveConnection = _animatorModule->OnAnimatorMoveAction.Subscribe([this] { OnAnimatorMove(); });
}

void LocomotionTester::OnDisable()
{
    _moveConnection.Reset();
}

void LocomotionTester::Update()
{
    // The two update methods test for different modes, so at most one of them writes per mode and
    // the velocity is measured with the matching step time.
    if (_animatorModule != nullptr && _animatorModule->AnimatorUpdateMode() == 0)
        WriteParameters(GetWorld().GetTime().DeltaTime());
}

void LocomotionTester::FixedUpdate()
{
    if (_animatorModule != nullptr && _animatorModule->AnimatorUpdateMode() == 1)
        WriteParameters(GetWorld().GetTime().FixedDeltaTime());
}

void LocomotionTester::WriteParameters(float dt)
{
    Engine::Transform& root = _animatorModule->Root();
    Engine::Vector3 p = root.GetPosition();
    // A step without time would divide by zero, so the velocities and the run factor keep their
    // last values.
    if (dt > 0.0f)
    {
        _velocity = (p - _lastPosition) / dt;
        _velocityLerp = Engine::Lerp(_velocityLerp, _velocity, Engine::Mathf::Clamp01(_velocityLerpSpeed * dt));
        _runFactorLerp =
            Engine::Mathf::Lerp(_runFactorLerp, _runFactor, Engine::Mathf::Clamp01(_runFactorLerpSpeed * dt));
    }
    _lastPosition = p;
    float angle = Engine::SignedAngle(root.Forward(), _velocityLerp, Engine::Vectors::Up);
    // Straight ahead becomes 180 here and 0 two lines down; an angle of -90 becomes 90 and then
    // -0.5.
    _strafeDirection = Engine::Mathf::Clamp(Engine::Mathf::Repeat(angle + 180.0f, 360.0f), 0.0f, 360.0f);
    // Vertical motion is left out, so falling or climbing does not count as walking speed.
    float s = Engine::Magnitude(Engine::Vector3(_velocityLerp.x, 0.0f, _velocityLerp.z));
    float strafeDirection = (_strafeDirection - 180.0f) / 180.0f;
    Engine::Animator* animator = _animatorModule->Animator();
    // The measurements above are already stored, so smoothing goes on even while there is no
    // animator to write to.
    if (animator == nullptr)
        return;
    // The tester smooths the run factor a second time as it writes it.
    float runFactor = Engine::Mathf::Lerp(animator->GetFloat("MovingType"), _runFactorLerp,
                                          Engine::Mathf::Clamp01(_runFactorLerpSpeed * dt));
    animator->SetFloat("Moving", _strafeTypeCurve.Evaluate(std::min(s, 1.0f)));
    animator->SetFloat("MovingType", runFactor);
    animator->SetFloat("StrafeDirection", strafeDirection);
    animator->SetFloat("StrafeForward", std::fabs(_strafeForwardCurve.Evaluate(strafeDirection)));
    // Speeds below 1 show only in Moving; StrafeSpeed starts to rise above 1.
    animator->SetFloat("StrafeSpeed", std::max(s, 1.0f));
    animator->SetFloat("StrafeFrontPose", _strafeFrontPose);
}

void LocomotionTester::OnAnimatorMove()
{
    Engine::Transform* target = _target.Get();
    Engine::Animator* animator = _animatorModule->Animator();
    if (target == nullptr || animator == nullptr)
        return;
    Engine::Transform& root = _animatorModule->Root();
    Engine::Vector3 rootPosition = root.GetPosition();
    // Both branches put this height back, so neither the animation nor the computed step changes
    // the root's y.
    float height = rootPosition.y;
    if (_rootMotion)
    {
        Engine::Vector3 p = animator->rootPosition();
        root.SetPositionAndRotation(Engine::Vector3(p.x, height, p.z), animator->rootRotation());
        return;
    }
    float dt = GetWorld().GetTime().DeltaTime();
    float speed = _walkSpeed + (_runSpeed - _walkSpeed) * Engine::Mathf::Clamp01(_runFactorLerp);
    Engine::Vector3 toTarget = target->GetPosition() - rootPosition;
    toTarget.y = 0.0f;
    // The vector gives both the direction and the slowdown. While strafing it points at the
    // target; otherwise it is the actor's forward, so the actor walks where it faces and the
    // rotation below bends its course toward the target.
    Engine::Vector3 d = _isStrafing ? toTarget : root.Forward();
    float length = Engine::Magnitude(d);
    Engine::Vector3 position = rootPosition;
    // The guard avoids dividing by a zero length once the actor stands on the target. Inside the
    // stop distance the speed falls in proportion, so half that distance means half speed.
    if (length > 0.00001f)
        position += d / length * Engine::Mathf::Clamp01(length / _strafeStopDistance) * dt * speed;
    Engine::Vector3 look = _isStrafing ? target->Forward() : toTarget;
    look.y = 0.0f;
    // The animator's rotation is the starting point and also the result when the look direction is
    // too short to use, under 0.1 units.
    Engine::Quaternion rotation = animator->rootRotation();
    if (Engine::SqrMagnitude(look) > 0.01f)
        rotation = Engine::Slerp(rotation, Engine::LookRotation(look, Engine::Vectors::Up), _rotationSmoothSpeed * dt);
    root.SetPositionAndRotation(Engine::Vector3(position.x, height, position.z), rotation);
}

void LocomotionTester::MoveTo(Engine::Transform& target, LocomotionType locomotionType)
{
    if (_routine)
        StopRoutine(_routine);
    // The target is set before the activity check, so the move event can use it even if no routine
    // starts.
    _target = &target;
    if (GetGameObject().ActiveInHierarchy())
        _routine = StartRoutine(MoveRoutine(locomotionType));
}

void LocomotionTester::Stop()
{
    if (_routine)
    {
        StopRoutine(_routine);
        _routine = {};
    }
    _target.Reset();
    // A turn cut short would otherwise leave the root under the animation's control.
    _rootMotion = false;
    _isStrafing = true;
}

Engine::Routine LocomotionTester::MoveRoutine(LocomotionType locomotionType)
{
    auto distance = [this]
    {
        // Reads _target directly, so both users of this lambda test the reference first.
        Engine::Vector3 d = _target->GetPosition() - _animatorModule->Root().GetPosition();
        return Engine::Magnitude(Engine::Vector3(d.x, 0.0f, d.z));
    };
    // An actor already close enough skips the turn, but its target stays set and the move event
    // still slides it the rest of the way.
    if (!_target || distance() <= _distanceToArrive)
        co_return;
    _rootMotion = true;
    _isStrafing = locomotionType == LocomotionType::Strafing;
    Engine::Routine turn = TurnRoutine(true);
    co_await turn;
    _rootMotion = false;
    // Near the target a Default move changes to strafing, which brings the slowdown and the
    // target's facing. A Strafing move has had both from the start.
    if (locomotionType == LocomotionType::Default)
    {
        // The reference is tested before the distance, so a target cleared during the walk ends
        // the wait.
        Engine::WaitWhile approaching([this, distance] { return _target && distance() > _distanceToArrive; });
        co_await approaching;
        _isStrafing = true;
    }
}

Engine::Routine LocomotionTester::TurnRoutine(bool toMove)
{
    // Without an animator or target no turn is triggered, yet the wait below still runs, so the
    // caller's timing stays the same.
    if (Engine::Animator* animator = _animatorModule->Animator(); animator != nullptr && _target)
    {
        Engine::Transform& root = _animatorModule->Root();
        Engine::Vector3 to = _target->GetPosition() - root.GetPosition();
        // The signed angle is scaled to -1 to 1: a target 45 degrees to the positive side writes
        // 0.25.
        animator->SetFloat("TurnDirection", Engine::SignedAngle(root.Forward(), to, Engine::Vectors::Up) / 180.0f);
        animator->SetTrigger(toMove ? "TurnToMoveTrigger" : "TurnToIdleTrigger");
    }
    // The wait is the same for every angle, so small and large turns hold the root motion equally
    // long.
    Engine::WaitForSeconds turning(_turnDuration);
    co_await turning;
}

} // namespace Velmora::Actors
