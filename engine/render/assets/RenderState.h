#pragma once
// Fixed-function state of one shader pass: culling, depth, blending, colour mask and stencil.
// Each value is either written in the shader file or bound to a material float ("[_Cull]"), so
// materials can switch state the way authored outline and toon materials expect. The numeric
// values below are the ones such materials store in their floats. Plain values, any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Engine
{

enum class CompareFunction : uint8_t
{
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class StencilOp : uint8_t
{
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementSaturate = 3,
    DecrementSaturate = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};

enum class BlendMode : uint8_t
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
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

enum class CullMode : uint8_t
{
    Off = 0,
    Front = 1,
    Back = 2,
};

// Colour write bits: R 8, G 4, B 2, A 1 (15 writes all).
enum ColorWriteMask : uint8_t
{
    ColorWriteNone = 0,
    ColorWriteAlpha = 1,
    ColorWriteBlue = 2,
    ColorWriteGreen = 4,
    ColorWriteRed = 8,
    ColorWriteAll = 15,
};

// A state value written as a number in the shader file, or read from a material float.
struct StateValue
{
    float Value = 0.0f;
    int PropertyId = -1; // >= 0: read this material property, falling back to Value

    static StateValue Fixed(float v) { return {v, -1}; }
};

struct RenderState
{
    StateValue Cull = StateValue::Fixed(static_cast<float>(CullMode::Back));
    StateValue ZWrite = StateValue::Fixed(1.0f);
    StateValue ZTest = StateValue::Fixed(static_cast<float>(CompareFunction::LessEqual));
    bool Blend = false;
    StateValue SrcBlend = StateValue::Fixed(static_cast<float>(BlendMode::One));
    StateValue DstBlend = StateValue::Fixed(static_cast<float>(BlendMode::Zero));
    StateValue SrcBlendAlpha = StateValue::Fixed(static_cast<float>(BlendMode::One));
    StateValue DstBlendAlpha = StateValue::Fixed(static_cast<float>(BlendMode::Zero));
    StateValue ColorMask = StateValue::Fixed(static_cast<float>(ColorWriteAll));
    float OffsetFactor = 0.0f;
    float OffsetUnits = 0.0f;
    bool Stencil = false;
    StateValue StencilRef = StateValue::Fixed(0.0f);
    StateValue StencilReadMask = StateValue::Fixed(255.0f);
    StateValue StencilWriteMask = StateValue::Fixed(255.0f);
    StateValue StencilComp = StateValue::Fixed(static_cast<float>(CompareFunction::Always));
    StateValue StencilPass = StateValue::Fixed(static_cast<float>(StencilOp::Keep));
    StateValue StencilFail = StateValue::Fixed(static_cast<float>(StencilOp::Keep));
    StateValue StencilZFail = StateValue::Fixed(static_cast<float>(StencilOp::Keep));
};

// The values of a RenderState after material floats were read; what the GL state is set to.
struct ResolvedRenderState
{
    CullMode Cull = CullMode::Back;
    bool ZWrite = true;
    CompareFunction ZTest = CompareFunction::LessEqual;
    bool Blend = false;
    BlendMode SrcBlend = BlendMode::One;
    BlendMode DstBlend = BlendMode::Zero;
    BlendMode SrcBlendAlpha = BlendMode::One;
    BlendMode DstBlendAlpha = BlendMode::Zero;
    uint8_t ColorMask = ColorWriteAll;
    float OffsetFactor = 0.0f;
    float OffsetUnits = 0.0f;
    bool Stencil = false;
    uint8_t StencilRef = 0;
    uint8_t StencilReadMask = 255;
    uint8_t StencilWriteMask = 255;
    CompareFunction StencilComp = CompareFunction::Always;
    StencilOp StencilPass = StencilOp::Keep;
    StencilOp StencilFail = StencilOp::Keep;
    StencilOp StencilZFail = StencilOp::Keep;

    friend bool operator==(const ResolvedRenderState&, const ResolvedRenderState&) = default;
};

// Name tables for shader files ("Back", "LessEqual", "OneMinusSrcAlpha", "Replace").
std::optional<CompareFunction> ParseCompareFunction(const std::string& name);
std::optional<StencilOp> ParseStencilOp(const std::string& name);
std::optional<BlendMode> ParseBlendMode(const std::string& name);
std::optional<CullMode> ParseCullMode(const std::string& name);

} // namespace Engine
