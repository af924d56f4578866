#pragma once
// The attribute set of a mesh or merged vertex, one bit per attribute and texture-coordinate form.
// Merged vertices hold their attributes in ascending flag order. Pure.

#include <cstdint>

namespace Velmora::Batcher
{

enum class VertexAttributeFlags : int32_t
{
    Nothing = 0,
    Position = 1,
    Normal = 2,
    Tangent = 4,
    Color = 8,
    TexCoord0_2 = 16,
    TexCoord0_3 = 32,
    TexCoord0_4 = 64,
    TexCoord1_2 = 128,
    TexCoord1_3 = 256,
    TexCoord1_4 = 512,
    TexCoord2_2 = 1024,
    TexCoord2_3 = 2048,
    TexCoord2_4 = 4096,
    TexCoord3_2 = 8192,
    TexCoord3_3 = 16384,
    TexCoord3_4 = 32768,
    BlendWeight = 65536,
    BlendIndices = 131072,
    Instancing = 262144,
    ArrayIndex = 524288,
};

constexpr VertexAttributeFlags operator|(VertexAttributeFlags a, VertexAttributeFlags b)
{
    return static_cast<VertexAttributeFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr VertexAttributeFlags& operator|=(VertexAttributeFlags& a, VertexAttributeFlags b)
{
    return a = a | b;
}
constexpr VertexAttributeFlags operator&(VertexAttributeFlags a, VertexAttributeFlags b)
{
    return static_cast<VertexAttributeFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// The two share a bit.
constexpr bool HasFlag(VertexAttributeFlags value, VertexAttributeFlags flag)
{
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
}

const char* VertexAttributeFlagName(VertexAttributeFlags flag);

} // namespace Velmora::Batcher
