#pragma once
// A rigidbody matcher that holds its body at a fixed world position and Euler rotation (degrees). On the
// driven object; main thread, physics step.

#include "Plugins/RigidbodyTargetMatching/RigidbodyMatchingBase.h"

class PlacementMatching final : public RigidbodyMatchingBase
{
public:
    Engine::Vector3 TargetPosition{0.0f};
    Engine::Vector3 TargetRotation{0.0f};

    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;
};
