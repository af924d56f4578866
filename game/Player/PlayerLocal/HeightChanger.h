#pragma once
// Sizes the body's capsules from the height of the rig's head each physics step: twice the head's local
// height, pulled toward the base height while the body moves fast, pulled back into a band around the base
// height otherwise, or eased toward the base height when not following the head. Also offers a landing dip
// of the move rig that nothing starts. Beside the tracked-controller rig; main thread, physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

namespace Engine
{
class Transform;
}
class Speedometer;
namespace Velmora::VR::Locomotion
{
class Locomotion;
class LocomotionRig;
} // namespace Velmora::VR::Locomotion

class HeightChanger final : public Engine::Behaviour
{
public:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // The height (metres) a step gives for a head at local height `headLocalY` at body speed `speed`
    // (negative: no valid reading).
    float TargetHeight(float headLocalY, float speed) const;
    float CurrentHeight() const;
    // A dip of the move rig by 0.03 x the fall speed and back, for falls faster than 0.5 m/s.
    void AnimateLand(const Engine::Vector3& fallVelocity, float previousLandTime);

    bool IsLandAnimatePlaying = false;
    bool IsHightByHead = true;
    float MaxHeight = 0.0f; // metres, set at creation
    float MinHeight = 0.0f;
    float BaseHeight = 0.0f;

private:
    void SetHeight();

    Engine::Ref<Velmora::VR::Locomotion::LocomotionRig> _locomotionRig;
    Engine::Ref<Engine::Transform> _moveRig;
    Engine::Ref<Engine::Transform> _rawRig;
    Engine::Ref<Engine::Transform> _physRig;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _locomotion;
    Engine::Ref<Speedometer> _speedometer;
    Engine::Vector2 landVelocityRange{0.0f};
    Engine::AnimationCurve landHeadMoveCurve;
    Engine::AnimationCurve goDownCurve;
    Engine::AnimationCurve goUpCurve;
    float headMoveSpeed = 0.0f;
    float headRotationMaxAngle = 0.0f;
    float _calmEnvelope = 0.1f;
    float _envelopeCenter = 0.0f;
    Engine::Sequence _landSequence;
};
