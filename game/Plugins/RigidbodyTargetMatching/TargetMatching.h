#pragma once
// A rigidbody matcher that follows the world pose of a target transform; with no target it holds the pose
// last taken. On the driven object; main thread, physics step.

#include "Plugins/RigidbodyTargetMatching/RigidbodyMatchingBase.h"

class TargetMatching final : public RigidbodyMatchingBase
{
public:
    Engine::Ref<Engine::Transform> Target;

    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;
};
