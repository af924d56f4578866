/*
 * Records where the bone sits relative to each source, then in Solve rebuilds the bone's pose from
 * each source and blends the results by weight. _offsets runs parallel to sourceObjects, so both
 * are read with the same index.
 */
#include "engine/animation/MultiParentConstraint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(MultiParentConstraint)

void MultiParentConstraint::Serialize(Archive& archive)
{
    RigConstraint::Serialize(archive);
    archive.Field("constrainedObject", constrainedObject);
    archive.Field("sourceObjects", sourceObjects);
    archive.Field("maintainOffset", maintainOffset);
    archive.Field("constrainPosition", constrainPosition);
    archive.Field("constrainRotation", constrainRotation);
}

void MultiParentConstraint::OnEnable()
{
    RigConstraint::OnEnable();
    CaptureOffsets();
}

void MultiParentConstraint::CaptureOffsets()
{
    // Resetting every entry first leaves a zero offset where nothing is captured, which places the
    // bone exactly on that source.
    _offsets.assign(sourceObjects.size(), Offset{});
    const Transform* bone = constrainedObject.Get();
    if (!maintainOffset || bone == nullptr)
        return;
    for (size_t i = 0; i < sourceObjects.size(); ++i)
        if (const Transform* source = sourceObjects[i].transform.Get())
        {
            // Offsets are stored in the source's rotated frame so they turn with it. Unrotated, a
            // source at x = 2 and a bone at x = 5 give 3; moving the source to x = 10 puts the
            // bone at 13.
            Quaternion inverse = Inverse(source->GetRotation());
            _offsets[i].position = inverse * (bone->GetPosition() - source->GetPosition());
            _offsets[i].rotation = inverse * bone->GetRotation();
        }
}

void MultiParentConstraint::Solve(float weight)
{
    Transform* bone = constrainedObject.Get();
    if (bone == nullptr)
        return;
    // Only a change in count is noticed here; after swapping a source in place, call
    // CaptureOffsets.
    if (_offsets.size() != sourceObjects.size())
        CaptureOffsets();
    Vector3 position(0.0f);
    Quaternion rotation = Quaternions::Identity;
    float total = 0.0f;
    for (size_t i = 0; i < sourceObjects.size(); ++i)
    {
        const Transform* source = sourceObjects[i].transform.Get();
        float w = sourceObjects[i].weight;
        if (source == nullptr || w <= 0.0f)
            continue;
        Quaternion sourceRotation = source->GetRotation();
        Vector3 p = source->GetPosition() + sourceRotation * _offsets[i].position;
        Quaternion r = sourceRotation * _offsets[i].rotation;
        position += p * w;
        // Running weighted blend of the rotations.
        rotation = total <= 0.0f ? r : Slerp(rotation, r, w / (total + w));
        // Added after the blend, which needs the earlier weights alone: weights 1, 1, 2 blend by
        // 1/2 and then 2/4, for shares of 0.25, 0.25 and 0.5.
        total += w;
    }
    if (total <= 0.0f)
        return;
    position /= total;
    weight = Mathf::Clamp01(weight);
    if (constrainPosition)
        bone->SetPosition(Lerp(bone->GetPosition(), position, weight));
    if (constrainRotation)
        bone->SetRotation(Slerp(bone->GetRotation(), rotation, weight));
}

} // namespace Engine
