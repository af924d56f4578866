#pragma once
// Keeps a walking actor's feet planted while the body slides under the computed movement, holds the feet
// above a floor, and crouches the actor by shortening its legs and its capsule. Works in the animator's IK
// pass: the locomotion bone's animated x and y carry the left and right foot contacts (±1 plants the
// foot, 0 lets it follow the animation). A plain component on the actor. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace Engine
{
class CapsuleCollider;
class Transform;
enum class AvatarIKGoal;
} // namespace Engine

namespace Velmora::Actors
{

class AnimatorModule;

class LocomotionLegsFixer final : public Engine::Behaviour
{
public:
    void Construct(AnimatorModule& animatorModule) { _animatorModule = &animatorModule; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // 0 stands up straight; 1 (and above) is a full crouch.
    void Crouch(float crouchWeight);
    bool IsForceIgnore() const { return _isForceIgnore; }
    void SetIsForceIgnore(bool value) { _isForceIgnore = value; }

    // The IK pass's work, public so tests can run one.
    void LegUpdate(bool forceIgnore);

private:
    struct Foot
    {
        Engine::Vector3 lastPosition{0.0f};
        Engine::Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float weight = 0.0f;
    };
    void FootUpdate(Engine::Transform& foot, float goalWeight, Foot& state, Engine::AvatarIKGoal goal, float floor,
                    bool forceIgnore);

    float _weightLerpSpeed = 10.0f;
    Engine::Vector3 _rotationOffset{0.0f};
    bool _isForceIgnore = false;
    Engine::Ref<Engine::Transform> _locomotionBone;
    float _minLegHeight = 0.0f;
    bool _usePlacing = false;
    float _legLength = 1.0f;
    Engine::Ref<Engine::CapsuleCollider> _mainCollider;
    float _fullCrouchLegHeight = 0.5f;
    float _fullCrouchColliderHeight = 1.3f;

    Foot _left;
    Foot _right;
    float _hipsHeightOffset = 0.0f;
    float _defaultLegHeight = 1.0f;
    float _defaultColliderHeight = 0.0f;
    Engine::Ref<Engine::Transform> _hips;
    Engine::Ref<Engine::Transform> _leftFoot;
    Engine::Ref<Engine::Transform> _rightFoot;
    AnimatorModule* _animatorModule = nullptr;
    Engine::ScopedConnection _ikConnection;
};

} // namespace Velmora::Actors
