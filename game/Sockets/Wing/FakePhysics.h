#pragma once
// Cheap inertia for a part hanging off a moving parent (a sign, a flag): late each frame it eases the part
// toward the parent's rotation, tilted a little against the parent's direction of motion. No physics body.
// On the swaying part, with its parent set in the scene; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

class FakePhysics final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void LateUpdate() override;
    // One late step of `deltaTime` seconds; a step of no time is skipped.
    void Step(float deltaTime);

    Engine::Ref<Engine::Transform> parentTransform;
    float rotationDamping = 5.0f;
    float inertiaStrength = 1.0f;

private:
    Engine::Vector3 _previousParentPosition{0.0f};
    Engine::Quaternion _initialLocalRotation = Engine::Quaternions::Identity;
};
