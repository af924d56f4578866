/*
 * Poses one node between two others from a single number, set directly or driven by a tween. The
 * tween calls the direct overload on each step, so both ways share the stored value and the same
 * blending.
 */
#include "GeneralTools/LerpableTransform/LerpableTransform.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

void LerpableTransform::Serialize(Engine::Archive& archive)
{
    archive.Field("_transform", _transform);
    archive.Field("_from", _from);
    archive.Field("_to", _to);
}

void LerpableTransform::UpdateLerp(float value)
{
    // Stored before the null check, so the value is kept even when a node is missing and no pose
    // is written.
    _value = value;
    Engine::Transform* moved = _transform.Get();
    Engine::Transform* from = _from.Get();
    Engine::Transform* to = _to.Get();
    if (moved == nullptr || from == nullptr || to == nullptr)
        return;
    const float t = Engine::Mathf::Clamp01(value);
    const Engine::Vector3 position = from->GetLocalPosition() + (to->GetLocalPosition() - from->GetLocalPosition()) * t;
    moved->SetLocalPositionAndRotation(position, Engine::Slerp(from->GetLocalRotation(), to->GetLocalRotation(), t));
}

void LerpableTransform::UpdateLerp(Engine::TweenManager& tweens, float to, float duration, std::weak_ptr<void> owner)
{
    // Both callables hold a bare `this`, so this object must stay at its address and `owner` must
    // expire no later than it does.
    tweens.To([this] { return _value; }, [this](float value) { UpdateLerp(value); }, to, duration)
        .SetLink(std::move(owner));
}
