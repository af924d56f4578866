// Scaling about a pivot and alignment of a transform by one of its anchors.
#include "GeneralTools/Utilities/UtilitiesTransforms.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace VLM
{

// Rescales a transform about a pivot in local space, and works out the world pose that puts an
// anchor of a transform onto a target pose. The alignment overloads that take a target transform
// only read its world pose and pass it on, so the rule sits in one place. The Set variants compute
// the full pose first and then apply it.
void Utilities::ScaleAround(Engine::Transform& target, const Engine::Transform* pivot, const Vector3& newScale)
{
    Vector3 a = target.GetLocalPosition();
    // Without a pivot the offset a - b is zero, so the position stays the same whatever the ratio.
    Vector3 b = pivot != nullptr ? pivot->GetLocalPosition() : a;
    float currentScale = target.GetLocalScale().x;
    if (currentScale == 0.0f)
    {
        // No ratio to scale the offset by; moving to an infinite or NaN position would lose the object.
        Engine::Log::Warning("[Utilities] ScaleAround of '{}' with an x scale of 0 keeps its position",
                             target.GetGameObject().GetName());
        target.SetLocalScale(newScale);
        return;
    }
    // The old scale has to be read before the new one is set, or the ratio would be 1. Going from
    // x scale 2 to 3 gives 1.5, so a target at 10 with its pivot at 4 moves to 4 + 6 * 1.5 = 13.
    float ratio = newScale.x / currentScale;
    target.SetLocalScale(newScale);
    target.SetLocalPosition(b + (a - b) * ratio);
}

void Utilities::AlignTransformByAnchor(const Engine::Transform& transform, const Engine::Transform& anchor,
                                       const Engine::Transform& target, Vector3& position, Quaternion& rotation)
{
    AlignTransformByAnchor(transform, anchor, target.GetPosition(), target.GetRotation(), position, rotation);
}

void Utilities::AlignTransformByAnchor(const Engine::Transform& transform, const Engine::Transform& anchor,
                                       const Vector3& targetPos, const Quaternion& targetRot, Vector3& position,
                                       Quaternion& rotation)
{
    // Equals targetRot * Inverse(anchor rotation), the world turn that brings the anchor's
    // rotation onto the target's.
    Quaternion q = Engine::Inverse(anchor.GetRotation() * Engine::Inverse(targetRot));
    // The offset from anchor to transform turns with q, which keeps the two rigid and lands the
    // anchor exactly on targetPos.
    position = targetPos + q * (transform.GetPosition() - anchor.GetPosition());
    rotation = q * transform.GetRotation();
}

void Utilities::AlignTransformByAnchorSet(Engine::Transform& transform, const Engine::Transform& anchor,
                                          const Engine::Transform& target)
{
    AlignTransformByAnchorSet(transform, anchor, target.GetPosition(), target.GetRotation());
}

void Utilities::AlignTransformByAnchorSet(Engine::Transform& transform, const Engine::Transform& anchor,
                                          const Vector3& targetPos, const Quaternion& targetRot)
{
    Vector3 position;
    Quaternion rotation;
    AlignTransformByAnchor(transform, anchor, targetPos, targetRot, position, rotation);
    transform.SetPositionAndRotation(position, rotation);
}

} // namespace VLM
