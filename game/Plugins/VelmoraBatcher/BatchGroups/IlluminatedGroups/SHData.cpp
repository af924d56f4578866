/*
 * Rearranges nine coefficients per colour channel into seven vectors, so that light for a
 * direction costs two dot products and one multiply-add per channel. Evaluate mirrors the layout
 * Pack writes; change both together, along with the shader.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/SHData.h"

SHData SHData::Pack(const Engine::SphericalHarmonicsL2& sh)
{
    SHData d;
    Engine::Vector4* a[3] = {&d.EngineSHAr, &d.EngineSHAg, &d.EngineSHAb};
    Engine::Vector4* b[3] = {&d.EngineSHBr, &d.EngineSHBg, &d.EngineSHBb};
    // Coefficient 6 multiplies 3z² - 1: the 3 goes into the quadratic vector and the -1 into the
    // constant.
    for (int c = 0; c < 3; ++c)
    {
        *a[c] = Engine::Vector4(sh(c, 3), sh(c, 1), sh(c, 2), sh(c, 0) - sh(c, 6));
        *b[c] = Engine::Vector4(sh(c, 4), sh(c, 5), 3.0f * sh(c, 6), sh(c, 7));
    }
    d.EngineSHC = Engine::Vector4(sh(0, 8), sh(1, 8), sh(2, 8), 1.0f);
    return d;
}

Engine::Vector3 SHData::Evaluate(const Engine::Vector3& n) const
{
    // For n = (0, 1, 0) this leaves a.y + a.w, a zero quadratic part and last = -1, so the
    // channel's EngineSHC value is subtracted.
    const Engine::Vector4 linear(n, 1.0f);
    const Engine::Vector4 quadratic(n.x * n.y, n.y * n.z, n.z * n.z, n.z * n.x);
    const float last = n.x * n.x - n.y * n.y;
    const Engine::Vector4* a[3] = {&EngineSHAr, &EngineSHAg, &EngineSHAb};
    const Engine::Vector4* b[3] = {&EngineSHBr, &EngineSHBg, &EngineSHBb};
    Engine::Vector3 result(0.0f);
    for (int c = 0; c < 3; ++c)
        result[c] = Engine::Dot(*a[c], linear) + Engine::Dot(*b[c], quadratic) + EngineSHC[c] * last;
    return result;
}
