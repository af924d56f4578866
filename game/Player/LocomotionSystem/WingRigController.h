#pragma once
// Poses the bird's wings procedurally late in every frame, after animation: the rig root follows
// CameraTarget, each forearm turns so that its Y axis points from the shoulder toward a hand point sliding
// between a ground and a flight pose (within an angle of the shoulder's forward axis, bent toward it by the
// boost), and each hand turns between rest, flight and boost rotations. GroundFlyLerp (0 ground, 1 flight)
// and BoostValue (0..1) are written from outside. Scene component on the wing rig; main thread, late pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"

namespace Engine
{
class Transform;
}

class WingRigController final : public Engine::Behaviour
{
public:
    // Rate (per second) of the shown blend while its target is exactly 0 or 1.
    static constexpr float EndPoseBlendSpeed = 5.0f;

    void Start() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    float CurrentGroundFlyLerp() const { return _currentGroundFlyLerp; }

    // `dir` limited to between min (x) and max (y) degrees of `reference`; above max it is the reference
    // turned toward it by exactly max (the reference's length kept), below min the reference itself.
    static Engine::Vector3 ClampDirection(const Engine::Vector3& dir, const Engine::Vector2& minMax,
                                          const Engine::Vector3& reference);
    // The rotation whose Y axis points along `direction`, with the forward axis taken across the reference's
    // right (or, for a direction along it, forward) axis.
    static Engine::Quaternion LookRotationY(const Engine::Vector3& direction, const Engine::Transform& reference);

    Engine::Ref<Engine::Transform> CameraTarget;
    float GroundFlyLerp = 0.0f;
    float BoostValue = 0.0f;

private:
    struct Wing
    {
        Engine::Transform* Forearm;
        Engine::Transform* Shoulder;
        Engine::Transform* Hand;
        Engine::Transform* FlyTarget;
        Engine::Transform* HandGroundTarget;
        Engine::Transform* ArmContainer;
        Engine::Transform* ArmGroundTarget;
        Engine::Transform* HandBoostTarget;
        bool Valid() const;
    };
    Wing Left() const;
    Wing Right() const;

    float _followSpeed = 5.0f;              // per second
    float _handSmoothness = 0.5f;           // per frame
    float _groundFlyLerpChangeSpeed = 2.0f; // per second
    Engine::Vector2 _forearmMinMaxAngles{-45.0f, 45.0f};
    Engine::Ref<Engine::Transform> _leftForearm, _leftShoulder, _leftHand, _leftFlyTarget, _leftHandGroundTarget,
        _leftArmContainer, _leftArmGroundTarget, _leftHandBoostTarget;
    Engine::Ref<Engine::Transform> _rightForearm, _rightShoulder, _rightHand, _rightFlyTarget, _rightHandGroundTarget,
        _rightArmContainer, _rightArmGroundTarget, _rightHandBoostTarget;
    Engine::AnimationCurve _boostResampleCurve;
    Engine::Quaternion _lastFrameFlyTargetRotLeft{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion _lastFrameFlyTargetRotRight{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion _defaultHandRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vector3 _leftArmContainerDefaultPosition{0.0f};
    Engine::Vector3 _rightArmContainerDefaultPosition{0.0f};
    float _currentGroundFlyLerp = 0.0f;
};
