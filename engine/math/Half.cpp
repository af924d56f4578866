#include "engine/math/Half.h"

#include <bit>

namespace Engine
{

uint16_t Half::FromFloat(float value)
{
    const uint32_t f = std::bit_cast<uint32_t>(value);
    const uint16_t sign = static_cast<uint16_t>((f >> 16) & 0x8000u);
    const uint32_t absBits = f & 0x7fffffffu;
    if (absBits >= 0x7f800000u) // infinity or NaN
        return static_cast<uint16_t>(sign | 0x7c00u | (absBits > 0x7f800000u ? 0x0200u : 0u));
    // 65520 and above round to infinity.
    if (absBits >= 0x477ff000u)
        return static_cast<uint16_t>(sign | 0x7c00u);
    if (absBits < 0x38800000u) // below the smallest normal half: subnormal or zero
    {
        // Scale into the subnormal grid, rounding to nearest even through the FPU's own addition.
        const float magic = std::bit_cast<float>(0x3f000000u); // 0.5
        const float scaled = std::bit_cast<float>(absBits) + magic;
        return static_cast<uint16_t>(sign | (std::bit_cast<uint32_t>(scaled) - 0x3f000000u));
    }
    const uint32_t mantissaOdd = (absBits >> 13) & 1u;
    uint32_t rounded = absBits + 0xfffu + mantissaOdd; // ties to even
    rounded -= 0x38000000u;                            // rebias exponent 127 -> 15
    return static_cast<uint16_t>(sign | (rounded >> 13));
}

float Half::ToFloat(uint16_t bits)
{
    const uint32_t sign = static_cast<uint32_t>(bits & 0x8000u) << 16;
    const uint32_t exponent = (bits >> 10) & 0x1fu;
    const uint32_t mantissa = bits & 0x3ffu;
    if (exponent == 0)
    {
        // Subnormal or zero: mantissa x 2^-24.
        const float magnitude = static_cast<float>(mantissa) * (1.0f / 16777216.0f);
        return std::bit_cast<float>(sign | std::bit_cast<uint32_t>(magnitude));
    }
    if (exponent == 31)
        return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
    return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

} // namespace Engine
