/*
 * Turns normalised time into an eased fraction without keeping any state. The short Evaluate picks
 * a default shape parameter and forwards to the full one, which clamps the time and selects a
 * formula by ease. Elastic and Bounce curves go through the helpers above it, and the In and InOut
 * bounces are reflections of OutBounce.
 */
#include "engine/tween/Easing.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace Engine
{

namespace
{

constexpr float HalfPi = Mathf::Pi * 0.5f;
constexpr float TwoPi = Mathf::Pi * 2.0f;

// Four parabolas with the same curvature, each shifted to its own centre and raised so that
// neighbours meet at 1. Since n equals d * d, the first arc reaches 1 at t = 1/d; the second is
// centred on 1.5/d, and at its edges gives 0.25 + 0.75 = 1. Changing one constant alone opens a
// jump between arcs.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Phase shift so that the curve starts at 0 for the given amplitude; amplitudes below 1 cannot reach the end
// value with a full swing and fall back to a quarter period.
float ElasticShift(float amplitude, float period)
{
    if (amplitude < 1.0f)
        return period / 4.0f;
    return period / TwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float amplitude, float period)
{
    // The end points are returned exactly, since the decaying sine is still slightly off 0 at the
    // far end: 2^-10 is about 0.001.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    amplitude = std::max(amplitude, 1.0f);
    float s = ElasticShift(amplitude, period);
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / period));
}

float OutElastic(float t, float amplitude, float period)
{
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    amplitude = std::max(amplitude, 1.0f);
    float s = ElasticShift(amplitude, period);
    // At t = 0 the shift makes the sine equal -1/amplitude, so the product is -1 and the curve
    // starts at 0.
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period)
{
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    amplitude = std::max(amplitude, 1.0f);
    float s = ElasticShift(amplitude, period);
    // Remaps time to -1..1, so the swing grows before the midpoint and fades after it. Both halves
    // give 0.5 at t = 0.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f)
        return -0.5f * amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / period);
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / period) * 0.5f + 1.0f;
}

bool UsesAmplitude(Ease ease)
{
    return ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
}

} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    // The third argument means different things per curve, so Elastic gets an amplitude and the
    // rest get the Back overshoot. A period of 0 selects the curve's own default.
    return Evaluate(ease, t, UsesAmplitude(ease) ? DefaultAmplitude : DefaultOvershoot, 0.0f);
}

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period)
{
    // Keeps the square roots of the Circ curves real: an input of 1.1 would otherwise give InCirc
    // the root of -0.21.
    t = Mathf::Clamp01(t);
    const float s = overshootOrAmplitude;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Mathf::Pi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // The InOut power curves join two halves at 0.5, the second being the first turned about
        // the midpoint: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;
    case Ease::InExpo:
        // The power never reaches zero (2^-10 at t = 0), so the start is special-cased; OutExpo
        // does the same at its end.
        return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f)
            return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
        // Negative while t is below s / (s + 1), about 0.63 for the default overshoot, which is
        // the pull back before the move.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
    {
        float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack:
    {
        // With the default overshoot s2 is about 2.59, and t = 0.25 (u = 0.5) gives about -0.1.
        float s2 = s * 1.525f;
        float u = t * 2.0f;
        if (u < 1.0f)
            return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
        u -= 2.0f;
        return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::InElastic:
        return InElastic(t, s, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic:
        return OutElastic(t, s, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic:
        return InOutElastic(t, s, period > 0.0f ? period : 0.45f);
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs a full bounce at half height: t = 0.25 takes OutBounce(0.5), about 0.766,
        // and returns about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // An ease that matches no case behaves as Linear.
    return t;
}

} // namespace Engine
