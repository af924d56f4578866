#pragma once
// Small pure helpers on UI colours (channels 0..1).

#include "engine/math/Color.h"

#include <string>

namespace _Sources::Scripts::UI::Utility
{

class ColorExt
{
public:
    static Engine::Color SetR(Engine::Color color, float r)
    {
        color.r = r;
        return color;
    }
    static Engine::Color SetG(Engine::Color color, float g)
    {
        color.g = g;
        return color;
    }
    static Engine::Color SetB(Engine::Color color, float b)
    {
        color.b = b;
        return color;
    }
    static Engine::Color SetA(Engine::Color color, float a)
    {
        color.a = a;
        return color;
    }
    // Six upper-case hexadecimal digits (red, green, blue), no leading sign; channels clamped and rounded.
    static std::string ToHex(const Engine::Color& color);
    // Eight digits, alpha last.
    static std::string ToHexAlpha(const Engine::Color& color);
    static Engine::Color Average(const Engine::Color& a, const Engine::Color& b) { return (a + b) * 0.5f; }
};

} // namespace _Sources::Scripts::UI::Utility
