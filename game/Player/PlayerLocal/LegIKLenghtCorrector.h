#pragma once
// Stretches a leg's IK chain so that it can reach its hand target: late in every frame the leg solver's
// length multiplier becomes the root-to-target distance times a correction, less the middle-to-target
// distance, and never less than a minimum. Scene component; main thread, late pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
class TwoBoneIKConstraint;
} // namespace Engine

class LegIKLenghtCorrector final : public Engine::Behaviour
{
public:
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    float Distance() const { return _distance; }

    Engine::Ref<Engine::Transform> HandTarget;

private:
    Engine::Ref<Engine::Transform> _shoulderTarget;
    Engine::Ref<Engine::Transform> _forearmTarget;
    Engine::Ref<Engine::TwoBoneIKConstraint> _legIK;
    float _correction = 1.4f;
    float _minLength = 0.2f;
    float _distance = 0.0f;
};
