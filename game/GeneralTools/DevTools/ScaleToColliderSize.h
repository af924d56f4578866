#pragma once
// An authoring aid: moves an object's local scale into the dimensions of its collider (so the object can
// keep scale 1) and back, and copies a box collider onto the parent. Developers call it from tools and
// tests; no game code does. Main thread only.

#include "engine/core/Behaviour.h"

#include <cstdint>

class ScaleToColliderSize final : public Engine::Behaviour
{
public:
    enum class ColliderType : int32_t
    {
        Box = 0,
        Capsule = 1,
        Sphere = 2,
    };

    void Serialize(Engine::Archive& archive) override;

    // Scale into the collider, then scale (1, 1, 1).
    void Execute();
    // The collider's dimensions back into the scale, then the collider at unit size.
    void ExecuteBack();
    // A new box collider on the parent with this object's box, offset by this object's local position.
    void CopyToParent();

    ColliderType colliderType = ColliderType::Box;
};
