#pragma once
// Keeps a limb target turned like another transform, within a rotation limit from its start rotation, and
// places it at its start position plus an offset that decays back to zero. Nothing feeds the offset yet, so
// the target stays at its start position. Scene component; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace Engine
{
class Transform;
}

class LimitedFollower final : public Engine::Behaviour
{
public:
    void Start() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    const Engine::Vector3& AccumulatedChange() const { return _accumulatedChange; }

    Engine::Ref<Engine::Transform> Target;

private:
    Engine::Vector3 _initialPosition{0.0f};
    float _maxDistance = 0.0f;
    bool _isLeftHand = false;
    float _changeMultiplier = 10.0f;
    Engine::Vector3 _accumulatedChange{0.0f};
    float _changeRate = 1.0f; // per second
    bool _isLimitRotation = false;
    Engine::Quaternion baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _rotationLimit = 45.0f; // degrees
};
