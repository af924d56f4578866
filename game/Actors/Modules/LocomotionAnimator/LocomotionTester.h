#pragma once
// A development component for tuning locomotion animations on a test character without path finding or
// local avoidance: the locomotion module's velocity, run-factor and strafe maths on a bare transform,
// moving straight at its target and writing the animator's root transform directly. Main thread only.

#include "Actors/Modules/LocomotionAnimator/LocomotionType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

namespace Velmora::Actors
{

class AnimatorModule;

class LocomotionTester final : public Engine::Behaviour
{
public:
    void Construct(AnimatorModule& animatorModule) { _animatorModule = &animatorModule; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    void MoveTo(Engine::Transform& target, LocomotionType locomotionType);
    void Stop();

private:
    void WriteParameters(float dt);
    void OnAnimatorMove();
    Engine::Routine MoveRoutine(LocomotionType locomotionType);
    Engine::Routine TurnRoutine(bool toMove);

    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    float _rotationSmoothSpeed = 3.0f;
    float _turnDuration = 0.5f;
    float _distanceToArrive = 1.0f;
    float _walkSpeed = 1.5f;
    float _runSpeed = 3.0f;
    float _strafeStopDistance = 0.2f;
    float _velocityLerpSpeed = 10.0f;
    float _strafeFrontPose = 0.0f;
    Engine::AnimationCurve _strafeForwardCurve = Engine::AnimationCurve::Constant(-1.0f, 1.0f, 1.0f);
    Engine::AnimationCurve _strafeTypeCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _runFactor = 0.0f;
    float _runFactorLerpSpeed = 4.0f;

    bool _rootMotion = false;
    bool _isStrafing = true;
    Engine::RoutineHandle _routine;
    float _runFactorLerp = 0.0f;
    Engine::Vector3 _lastPosition{0.0f};
    Engine::Vector3 _velocity{0.0f};
    Engine::Vector3 _velocityLerp{0.0f};
    float _strafeDirection = 180.0f;
    AnimatorModule* _animatorModule = nullptr;
    Engine::ScopedConnection _moveConnection;
};

} // namespace Velmora::Actors
