#pragma once
// Mirrors one physical bone onto one animated bone: the physical bone's pose relative to its physical
// parent becomes the animated bone's pose relative to the animated parent, with an extra turn and a
// scale that other components set (a swollen, turned face bone). Runs late in the frame, or after each
// physics step when the animator animates in the physics step. Main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}
namespace Velmora::Actors
{
class AnimatorModule;
}

class CopyBonePhysics final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Actors::AnimatorModule* animatorModule) { _animatorModule = animatorModule; }
    void Start() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    void UpdateTransform();
    // Set-up command: puts the physical parent onto the animated parent.
    void UpdateForNewModel();

    Engine::Transform* AnimBone() const { return _animBone.Get(); }
    void SetRotationOffset(const Engine::Vector3& degrees) { _rotationOffset = degrees; }
    void SetScale(const Engine::Vector3& scale) { _scale = scale; }
    const Engine::Vector3& RotationOffset() const { return _rotationOffset; }
    const Engine::Vector3& Scale() const { return _scale; }

private:
    int UpdateMode() const;
    Engine::Routine AfterPhysicsSteps();

    Engine::Ref<Engine::Transform> _animBone;
    Engine::Ref<Engine::Transform> _animBoneParent;
    Engine::Ref<Engine::Transform> _physBone;
    Engine::Ref<Engine::Transform> _physBoneParent;
    Engine::Vector3 _rotationOffset{0.0f};
    Engine::Vector3 _scale{1.0f};
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
};
