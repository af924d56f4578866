/*
 * Holds nine coefficients for each of three colour channels and evaluates them as a quadratic
 * polynomial in a direction. Evaluation is linear in the coefficients, so adding or scaling sets
 * does the same to their results.
 */
#include "engine/math/SphericalHarmonicsL2.h"

namespace Engine
{

SphericalHarmonicsL2 SphericalHarmonicsL2::Constant(const Vector3& color)
{
    SphericalHarmonicsL2 sh;
    for (int ch = 0; ch < 3; ++ch)
        sh.c[ch][0] = color[ch];
    return sh;
}

Vector3 SphericalHarmonicsL2::Evaluate(const Vector3& n) const
{
    Vector3 result(0.0f);
    for (int ch = 0; ch < 3; ++ch)
    {
        const auto& k = c[ch];
        // Basis constants are not applied here, so the coefficients must already include them, and
        // `n` should be unit length. For n = +Z the sum is k[0] + k[2] + 2 * k[6].
        result[ch] = k[0] + k[1] * n.y + k[2] * n.z + k[3] * n.x + k[4] * n.x * n.y + k[5] * n.y * n.z +
                     k[6] * (3.0f * n.z * n.z - 1.0f) + k[7] * n.x * n.z + k[8] * (n.x * n.x - n.y * n.y);
    }
    return result;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < CoefficientCount; ++i)
            c[ch][i] += other.c[ch][i];
    return *this;
}

SphericalHarmonicsL2 operator*(const SphericalHarmonicsL2& sh, float scale)
{
    SphericalHarmonicsL2 result = sh;
    for (auto& channel : result.c)
        for (float& v : channel)
            v *= scale;
    return result;
}

} // namespace Engine
