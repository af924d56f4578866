/*
 * Turns the state names written in shader files into enum values, with one static table per enum
 * and one search helper shared by all. Shader.cpp casts the result to float and keeps it in a
 * StateValue, so a name and its number are interchangeable there: "Back" and 2 both end up as a
 * fixed 2. An unknown name gives no value, and reporting it is left to the caller.
 */
#include "engine/render/assets/RenderState.h"

#include <array>
#include <utility>

namespace Engine
{

namespace
{
// Compares names exactly, so "Back" is found and "back" is not. An empty result is distinct from
// an enumerator of value 0: "Off" gives an optional that holds CullMode::Off.
template <typename E, size_t N>
std::optional<E> Lookup(const std::array<std::pair<const char*, E>, N>& table, const std::string& name)
{
    for (const auto& [text, value] : table)
        if (name == text)
            return value;
    return std::nullopt;
}
} // namespace

std::optional<CompareFunction> ParseCompareFunction(const std::string& name)
{
    // The array size must equal the number of rows, here and in the tables below. A larger size
    // leaves rows with a null name, which Lookup would compare with the string; a smaller one does
    // not compile.
    static const std::array<std::pair<const char*, CompareFunction>, 9> table{{
        {"Disabled", CompareFunction::Disabled},
        {"Never", CompareFunction::Never},
        {"Less", CompareFunction::Less},
        {"Equal", CompareFunction::Equal},
        {"LessEqual", CompareFunction::LessEqual},
        {"Greater", CompareFunction::Greater},
        {"NotEqual", CompareFunction::NotEqual},
        {"GreaterEqual", CompareFunction::GreaterEqual},
        {"Always", CompareFunction::Always},
    }};
    return Lookup(table, name);
}

std::optional<StencilOp> ParseStencilOp(const std::string& name)
{
    static const std::array<std::pair<const char*, StencilOp>, 8> table{{
        {"Keep", StencilOp::Keep},
        {"Zero", StencilOp::Zero},
        {"Replace", StencilOp::Replace},
        {"IncrementSaturate", StencilOp::IncrementSaturate},
        {"DecrementSaturate", StencilOp::DecrementSaturate},
        {"Invert", StencilOp::Invert},
        {"IncrementWrap", StencilOp::IncrementWrap},
        {"DecrementWrap", StencilOp::DecrementWrap},
    }};
    return Lookup(table, name);
}

std::optional<BlendMode> ParseBlendMode(const std::string& name)
{
    static const std::array<std::pair<const char*, BlendMode>, 11> table{{
        {"Zero", BlendMode::Zero},
        {"One", BlendMode::One},
        {"DstColor", BlendMode::DstColor},
        {"SrcColor", BlendMode::SrcColor},
        {"OneMinusDstColor", BlendMode::OneMinusDstColor},
        {"SrcAlpha", BlendMode::SrcAlpha},
        {"OneMinusSrcColor", BlendMode::OneMinusSrcColor},
        {"DstAlpha", BlendMode::DstAlpha},
        {"OneMinusDstAlpha", BlendMode::OneMinusDstAlpha},
        {"SrcAlphaSaturate", BlendMode::SrcAlphaSaturate},
        {"OneMinusSrcAlpha", BlendMode::OneMinusSrcAlpha},
    }};
    return Lookup(table, name);
}

std::optional<CullMode> ParseCullMode(const std::string& name)
{
    static const std::array<std::pair<const char*, CullMode>, 3> table{{
        {"Off", CullMode::Off},
        {"Front", CullMode::Front},
        {"Back", CullMode::Back},
    }};
    return Lookup(table, name);
}

} // namespace Engine
