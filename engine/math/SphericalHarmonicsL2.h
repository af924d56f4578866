#pragma once
// Light arriving at a point as second-order spherical harmonics: nine coefficients per colour channel,
// stored already folded with their basis constants and the cosine lobe, so the light on a surface of
// unit normal n is the polynomial
//   c0 + c1 y + c2 z + c3 x + c4 xy + c5 yz + c6 (3z^2 - 1) + c7 xz + c8 (x^2 - y^2)
// per channel. Sums and scalings of such sets are sets of the same kind, which is what interpolation
// between probes needs. A plain value: any thread.

#include "engine/math/Vector.h"

#include <array>

namespace Engine
{

struct SphericalHarmonicsL2
{
    static constexpr int CoefficientCount = 9;
    // [channel r, g, b][coefficient 0..8]
    std::array<std::array<float, CoefficientCount>, 3> c{};

    float& operator()(int channel, int coefficient) { return c[channel][coefficient]; }
    float operator()(int channel, int coefficient) const { return c[channel][coefficient]; }

    // The same light everywhere: `color` on every normal.
    static SphericalHarmonicsL2 Constant(const Vector3& color);

    // Light for the direction `n`; `n` is used as given (not normalised).
    Vector3 Evaluate(const Vector3& n) const;

    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    friend SphericalHarmonicsL2 operator*(const SphericalHarmonicsL2& sh, float scale);
    friend bool operator==(const SphericalHarmonicsL2&, const SphericalHarmonicsL2&) = default;
};

} // namespace Engine
