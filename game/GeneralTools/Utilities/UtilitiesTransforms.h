#pragma once
// Scaling about a pivot and alignment of a transform by one of its anchors. Transforms are main-thread
// objects, so these are main thread only.

#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

namespace Engine
{
class Transform;
} // namespace Engine

namespace VLM
{

namespace Utilities
{

// Transforms

// Scales `target` to `newScale` as if about the pivot's local position (its own when `pivot` is null);
// the pivot must share the target's parent. Only the x scales set the ratio. A target of x scale 0 has
// no ratio: it only takes the new scale (logged).
void ScaleAround(Engine::Transform& target, const Engine::Transform* pivot, const Vector3& newScale);
// The world pose `transform` must take for `anchor` (which moves with it, usually a child) to land on the
// target pose. Nothing moves.
void AlignTransformByAnchor(const Engine::Transform& transform, const Engine::Transform& anchor,
                            const Engine::Transform& target, Vector3& position, Quaternion& rotation);
void AlignTransformByAnchor(const Engine::Transform& transform, const Engine::Transform& anchor,
                            const Vector3& targetPos, const Quaternion& targetRot, Vector3& position,
                            Quaternion& rotation);
// The same, then sets the world pose of `transform` in one call.
void AlignTransformByAnchorSet(Engine::Transform& transform, const Engine::Transform& anchor,
                               const Engine::Transform& target);
void AlignTransformByAnchorSet(Engine::Transform& transform, const Engine::Transform& anchor, const Vector3& targetPos,
                               const Quaternion& targetRot);

} // namespace Utilities

} // namespace VLM
