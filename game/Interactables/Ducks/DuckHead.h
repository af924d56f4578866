#pragma once
// Makes a duck's animated head follow the physics copy of the body and, given a target, turn towards it and lean
// a little its way; the lean and the turn fade in and out. Late in the frame, after the animation; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}

class DuckHead final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void LateUpdate() override;

    void SetTarget(Engine::Transform* target) { _target = target; }
    // The lean towards a target `offset` away: at most `positionOffset` long, whatever the distance.
    static Engine::Vector3 Lean(const Engine::Vector3& offset, float positionOffset)
    {
        return Engine::ClampMagnitude(offset, positionOffset);
    }

    float PositionWeight() const { return _smoothHeadPositionLerp; }
    float RotationWeight() const { return _smoothHeadRotationLerp; }
    const Engine::Vector3& TargetVector() const { return _targetVector; }

private:
    Engine::Ref<Engine::Transform> _headAnim;
    Engine::Ref<Engine::Transform> _headAnimInPhys;
    Engine::Ref<Engine::Transform> _bodyAnim;
    Engine::Ref<Engine::Transform> _bodyAnimInPhys;
    Engine::Ref<Engine::Transform> _bodyPhys;
    float _positionOffset = 0.01f;
    float _smoothHeadPositionSpeed = 5.0f;
    float _smoothHeadRotationSpeed = 2.0f;
    // Degrees.
    Engine::Vector3 _rotationOffset{0.0f};
    float _smoothHeadPositionLerp = 0.0f;
    float _smoothHeadRotationLerp = 0.0f;
    float _targetLerp = 0.0f;
    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _targetVector{0.0f};
    Engine::Quaternion _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
