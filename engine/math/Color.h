/*
 * Colour arithmetic on four floats, alpha included, and conversion to and from bytes. The
 * operators do not clamp, so a sum above 1 is kept until Color32::From limits it.
 */
#pragma once
// Linear RGBA colour with components in [0, 1] (not clamped), and its 8-bit form.

#include "engine/math/Mathf.h"

#include <cstdint>

namespace Engine
{

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    friend bool operator==(const Color&, const Color&) = default;
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static Color Lerp(const Color& x, const Color& y, float t)
    {
        // A t outside 0 to 1 gives one of the end colours instead of going past it.
        t = Mathf::Clamp01(t);
        return x + (y - x) * t;
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
};

struct Color32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    friend bool operator==(const Color32&, const Color32&) = default;

    static Color32 From(const Color& c)
    {
        // Clamping comes before the cast, since a byte cannot hold more than 255: 1.2 becomes 255,
        // and 0.2 becomes 51.
        auto to8 = [](float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
        return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
    // Plain division, with no gamma curve in either direction: 51 gives 0.2, and From turns that
    // back into 51.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

} // namespace Engine
