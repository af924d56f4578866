#pragma once
// The records GPU skinning shares between its bone store, its jobs and the skinning program: a bone's
// pose as a dual quaternion (the bones buffer holds two vec4 per bone, real part first), the entries of
// the transform lists and a bone's membership in the bone store.

#include "GeneralTools/StaticList/StaticListElement.h"
#include "engine/math/Quaternion.h"

namespace VLM::Flexmesh
{

// `real` is the rotation (x, y, z, w), `dual` half the translation multiplied by it. 32 bytes.
struct DualQuaternion
{
    Engine::Vector4 real{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Vector4 dual{0.0f};
};
static_assert(sizeof(DualQuaternion) == 32);

struct SortedTransform
{
    SortedTransform() = default;
    explicit SortedTransform(int slot) : index(slot) {}
    int index = 0;
    Engine::Matrix4x4 localToWorldMatrix{1.0f};
    Engine::Vector3 position{0.0f};
};

struct SortedTransformComparer
{
    bool operator()(const SortedTransform& x, const SortedTransform& y) const { return x.index < y.index; }
};

// One bone of one renderer in the bone store; its ElementIndex is the bone's slot there.
class BonePair : public StaticListElement
{
};

// Hamilton product of (xyz, w) quaternions.
Engine::Vector4 QuatMul(const Engine::Vector4& a, const Engine::Vector4& b);
// The skinning pose of a bone: its world matrix with the scale taken out, times its bind pose, as a
// unit dual quaternion. Bones the animator scales skin as if unscaled.
DualQuaternion BoneDualQuaternion(const Engine::Matrix4x4& localToWorld, const Engine::Matrix4x4& bindPose);
// What the skinning program does with one influence (for checks on the CPU).
Engine::Vector3 TransformPoint(const DualQuaternion& dq, const Engine::Vector3& point);

} // namespace VLM::Flexmesh
