#pragma once
// Helpers the Animator's sources share: how a rotation sits in the channel buffers (x, y, z, w),
// layer masks, and clip and state lengths. Only engine/animation sources include this.

#include "engine/animation/internal/AnimatorData.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <cmath>
#include <string>
#include <vector>

namespace Engine
{

struct AnimatorControllerLayer;

namespace AnimatorInternal
{

// The shortest clip length an animator works with, seconds; keeps normalised times finite.
inline constexpr float MinLength = 1e-4f;

inline Quaternion ReadQuaternion(const float* v)
{
    return Quaternion(v[3], v[0], v[1], v[2]);
}

inline void WriteQuaternion(const Quaternion& q, float* v)
{
    v[0] = q.x;
    v[1] = q.y;
    v[2] = q.z;
    v[3] = q.w;
}

// A layer mask lets a bone path through when it is empty, or lists the path or an ancestor of it.
inline bool InMask(const std::string& path, const std::vector<std::string>& mask)
{
    if (mask.empty())
        return true;
    for (const std::string& m : mask)
        if (path == m || (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && path[m.size()] == '/') ||
            m.empty())
            return true;
    return false;
}

// Clip time (seconds) of a normalised time.
inline float ClipTime(const BoundClip& clip, float normalizedTime, bool loop)
{
    if (loop)
    {
        float fraction = normalizedTime - std::floor(normalizedTime);
        return fraction * clip.length;
    }
    return Mathf::Clamp01(normalizedTime) * clip.length;
}

// Length in seconds of one loop of a state, from its bound clips; a blend tree's is the average of
// its children's, weighted by `treeWeights` (equal shares when null).
float StateLength(const AnimatorData& d, const AnimatorControllerLayer& layer, const LayerPlayback& playback, int state,
                  const std::vector<float>* treeWeights = nullptr);

} // namespace AnimatorInternal

} // namespace Engine
