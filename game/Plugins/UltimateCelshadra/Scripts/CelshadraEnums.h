#pragma once
// The enumerations a toon material stores as floats, by the numbers the toon shader and the renderer read.

#include "engine/render/assets/RenderState.h"

namespace VLM::UltimateCelshadra
{

enum class CelshadraRenderingMode
{
    Opaque = 0,
    Transparent = 1,
};

enum class TransparencyMode
{
    Off = 0,
    Alpha = 1,
    Premultiply = 2,
    Additive = 3,
    Multiply = 4,
};

// The faces drawn; the numbers are the renderer's cull modes (0 none, 1 cull front, 2 cull back).
enum class CelshadraCullMode
{
    Both = 0,
    Back = 1,
    Front = 2,
};

enum class HighGradientAxis
{
    Y = 0,
    X = 1,
    Z = 2,
};

// The renderer's blend-factor numbers; 9 (source alpha saturate) has no member.
enum class BlendFactor
{
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    OneMinusSrcAlpha = 10,
};

// Comparison functions and stencil operations are the renderer's own (Engine::CompareFunction, StencilOp).
using Engine::CompareFunction;
using Engine::StencilOp;

} // namespace VLM::UltimateCelshadra
