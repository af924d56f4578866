#pragma once
// Walks and runs a full-size actor to a target, turning in place or into the walk first, and drives the
// locomotion blend parameters from the measured root velocity. It moves the body from the animator's root
// motion relay: by the animation while a turn runs, otherwise by a local-avoidance agent heading for the
// steering point on the actor's path, with a smoothed look direction. Main thread only.

#include "Actors/Modules/LocomotionAnimator/LocomotionType.h"
#include "Actors/Modules/LocomotionAnimator/PathfindingType.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"

namespace Engine
{
class Transform;
}
class PathCalculator;

namespace Velmora::Actors
{

class AnimatorModule;
class BodyReferencesModule;
class LocomotionLegsFixer;

class LocomotionAnimatorModule final : public ActorModuleOf<LocomotionAnimatorModule>
{
public:
    void Construct(BodyReferencesModule& bodyReferences, AnimatorModule& animatorModule);
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // Starts a move (after doing what Stop does); the move runs while IsMoving holds.
    Engine::RoutineHandle MoveTo(Engine::Transform& target, LocomotionType locomotionType = LocomotionType::Default,
                                 PathfindingType pathfindingType = PathfindingType::OnStart, bool waitForEnd = true,
                                 float distanceError = 0.01f, bool forceTurnInPlace = false, bool turnOnStart = true,
                                 bool turnAtEnd = true);
    // Ends a move without OnDestinationReached; a running turn goes on.
    void Stop();
    void ForceRebuildPath();
    // Flat (ground-plane) distance from the root to `point` at most `distance`.
    bool IsNear(const Engine::Vector3& point, float distance = 0.01f);
    Engine::RoutineHandle TurnToTarget(Engine::Transform& target, bool toMove);
    Engine::RoutineHandle TurnToDirection(const Engine::Vector3& forward, bool toMove);
    void ResetStrafeParameters(float moving);

    LocomotionLegsFixer* LegsFixer() const { return _legsFixer.Get(); }
    ::PathCalculator* PathCalculator() const { return _pathCalculator.Get(); }
    Engine::Transform* Target() const { return _target.Get(); }
    Engine::Transform* TargetTemp() const { return _targetTemp.Get(); }
    float RunFactor() const { return _runFactor; }
    void SetRunFactor(float runFactor) { _runFactor = runFactor; }
    bool ForceRotateToTarget() const { return _forceRotateToTarget; }
    void SetForceRotateToTarget(bool value) { _forceRotateToTarget = value; }
    bool UseAnimationRoot() const { return _useAnimationRoot; }
    void SetUseAnimationRoot(bool value) { _useAnimationRoot = value; }
    const Engine::Vector3& Velocity() const { return _velocity; }
    bool IsMoving() const { return _isMoving; }

    Engine::Event<> OnDestinationReached;

    // The root motion step, public so tests can run one with a chosen step time.
    void RootMotionStep(float dt);

private:
    void OnAnimatorMove();
    Engine::Vector3 PositionStep(const Engine::Vector3& steeringPoint, float t);
    Engine::Quaternion RotationStep(const Engine::Quaternion& rotation, const Engine::Vector3& steeringPoint, float t);
    Engine::Routine MoveRoutine(Engine::Ref<Engine::Transform> target, LocomotionType locomotionType,
                                PathfindingType pathfindingType, bool waitForEnd, float distanceError,
                                bool forceTurnInPlace, bool turnOnStart, bool turnAtEnd);
    Engine::Routine TurnRoutine(Engine::Vector3 direction, bool toMove);
    Engine::Vector3 FlatDirectionTo(const Engine::Vector3& point);
    float FlatDistanceTo(const Engine::Vector3& point);
    void SetFloat(const char* name, float value);
    void SetTrigger(const char* name);

    Engine::Ref<LocomotionLegsFixer> _legsFixer;
    Engine::Ref<::PathCalculator> _pathCalculator;
    float _distanceToArrive = 1.0f;
    float _rotationSmoothSpeed = 3.0f;
    float _turnToMoveDuration = 0.5f;
    Engine::AnimationCurve _turnInPlaceDuration = Engine::AnimationCurve::Linear(0.0f, 0.3f, 1.0f, 1.0f);
    float _walkSpeed = 1.5f;
    float _runSpeed = 3.0f;
    float _strafeStopDistance = 0.2f;
    float _velocityLerpSpeed = 10.0f;
    float _idleStrafeLerpSpeed = 2.0f;
    float _strafeFrontPose = 0.0f;
    Engine::AnimationCurve _strafeForwardCurve = Engine::AnimationCurve::Constant(-1.0f, 1.0f, 1.0f);
    Engine::AnimationCurve _strafeTypeCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _runFactor = 0.0f;
    float _runFactorLerpSpeed = 4.0f;

    Engine::RoutineHandle _coroutine;
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::Transform> _targetTemp;
    float _runFactorLerp = 0.0f;
    PathfindingType _pathfindingType = PathfindingType::OnStart;
    bool _forceRotateToTarget = false;
    Engine::Vector3 _lastPosition{0.0f};
    Engine::Vector3 _velocity{0.0f};
    Engine::Vector3 _velocityLerp{0.0f};
    float _strafeDirection = 180.0f;
    float _idleStrafeLerp = 0.0f;
    bool _isStrafingPosition = true;
    bool _isStrafingRotation = true;
    bool _useAnimationRoot = false;
    bool _isMoving = false;

    BodyReferencesModule* _bodyReferences = nullptr;
    AnimatorModule* _animatorModule = nullptr;
    Engine::ScopedConnection _moveConnection;
};

} // namespace Velmora::Actors
