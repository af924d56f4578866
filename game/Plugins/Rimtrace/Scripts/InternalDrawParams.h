#pragma once
// What the outline pass hands each draw: which stage it draws and the activation time and state of
// each effect, which the shaders fade by. Plain values.

#include <cstdint>

namespace Velmora::Rimtrace
{

enum class CurrentDrawMode : int32_t
{
    OutlineMask = 0,
    Outline = 1,
    Tint = 2,
};

struct InternalDrawParams
{
    CurrentDrawMode drawMode = CurrentDrawMode::OutlineMask;
    float outlineActivationTime = 0.0f;
    float outlineActivationState = 0.0f;
    float tintActivationTime = 0.0f;
    float tintActivationState = 0.0f;
};

} // namespace Velmora::Rimtrace
