#pragma once
// An AnimationCurve as a serialised field: its keys as [time, value, in tangent, out tangent] lists.
// Reading an empty or missing list keeps the curve the code set, so a component never runs without one.
// Main thread, like every archive.

#include <string_view>

namespace Engine
{
class Archive;
class AnimationCurve;

void CurveField(Archive& archive, std::string_view name, AnimationCurve& curve);

} // namespace Engine
