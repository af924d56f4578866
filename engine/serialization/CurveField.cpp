/*
 * Passes a curve through an archive as a list of four-component vectors, one per key, and rebuilds
 * the curve from that list when reading.
 */
#include "engine/serialization/CurveField.h"

#include "engine/math/AnimationCurve.h"
#include "engine/serialization/Archive.h"

#include <vector>

namespace Engine
{

void CurveField(Archive& archive, std::string_view name, AnimationCurve& curve)
{
    std::vector<Vector4> keys;
    if (archive.IsWriting())
        for (const Keyframe& k : curve.Keys())
            keys.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
    archive.Field(name, keys);
    if (!archive.IsReading() || keys.empty())
        return;
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    // Component order must match the writing loop above, or times, values and tangents swap.
    for (const Vector4& k : keys)
        frames.emplace_back(k.x, k.y, k.z, k.w);
    curve = AnimationCurve(std::move(frames));
}

} // namespace Engine
