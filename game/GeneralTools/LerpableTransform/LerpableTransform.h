#pragma once
// Moves one node between two reference poses by a single number: 0 at `_from`, 1 at `_to`, blended between.
// A plain value embedded in the component that owns it and configured with it in scene data; all three nodes
// are read and written in local space, so `_from` and `_to` share `_transform`'s parent. Main thread only.

#include "engine/core/Ref.h"

#include <memory>

namespace Engine
{
class Archive;
class Transform;
class TweenManager;
} // namespace Engine

class LerpableTransform
{
public:
    void Serialize(Engine::Archive& archive);

    // Applies `value` at once; it is stored as given and clamped to [0, 1] for the pose. The reference poses
    // are read on every call, so moving them takes effect on the next update.
    void UpdateLerp(float value);
    // Animates from the last value to `to` over `duration` seconds with the default easing. The tween is not
    // kept: a second call runs alongside the first. `owner` is the life token of the component this value is
    // embedded in, so the tween dies with it.
    void UpdateLerp(Engine::TweenManager& tweens, float to, float duration, std::weak_ptr<void> owner);

    float Value() const { return _value; }

private:
    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Engine::Transform> _from;
    Engine::Ref<Engine::Transform> _to;
    float _value = 0.0f;
};
