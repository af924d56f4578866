/*
 * Writes colours as hexadecimal text, with Byte turning each channel into 0..255 first.
 */
#include "UI/Utility/ColorExt.h"

#include "engine/math/Mathf.h"

#include <fmt/format.h>

namespace _Sources::Scripts::UI::Utility
{

namespace
{
int Byte(float channel)
{
    // Without the clamp a channel above 1 could write three digits; 0.2 gives 51, written "33".
    return Engine::Mathf::RoundToInt(Engine::Mathf::Clamp01(channel) * 255.0f);
}
} // namespace

std::string ColorExt::ToHex(const Engine::Color& color)
{
    return fmt::format("{:02X}{:02X}{:02X}", Byte(color.r), Byte(color.g), Byte(color.b));
}

std::string ColorExt::ToHexAlpha(const Engine::Color& color)
{
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
}

} // namespace _Sources::Scripts::UI::Utility
