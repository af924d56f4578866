#pragma once
// A test rig for the actors' locomotion blend trees: moves its object along `_moveVector` at a speed between
// walking and running, and feeds the actor animator's locomotion parameters from that motion, so a developer
// can watch the blends without an actor's logic. Works in the animator's motion callback, so it needs an
// Animator on the same object. A scene component for test scenes; main thread only.

#include "engine/animation/IAnimatorMoveReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Animator;
}

class AnimationSpeedTester final : public Engine::Behaviour, public Engine::IAnimatorMoveReceiver
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnAnimatorMove() override;

private:
    // Direction of travel in world space; scaled by the speed below.
    Engine::Vector3 _moveVector{0.0f};
    // -1..1: faces -180 × this degrees about the vertical.
    float _direction = 0.0f;
    Engine::AnimationCurve _forwardCurve;
    Engine::AnimationCurve _strafeTypeCurve;
    // Metres per second.
    float _walkSpeed = 1.5f;
    float _runSpeed = 3.0f;
    // 0..1.
    float _strafeFrontPose = 0.0f;
    float _velocityLerpSpeed = 10.0f;
    // 0 walks, 1 runs.
    float _runFactor = 0.0f;
    float _runFactorLerpSpeed = 4.0f;

    float _runFactorLerp = 0.0f;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Vector3 _lastPosition{0.0f};
    Engine::Vector3 _velocity{0.0f};
    Engine::Vector3 _velocityLerp{0.0f};
    // Degrees 0..360 from the facing to the smoothed velocity, clockwise seen from above.
    float _strafeDirection = 0.0f;
};
