/*
 * Keeps two separately keyed ramps, colour and alpha, and samples them at a given time. SetKeys
 * leaves both lists non-empty and sorted by time, and Sample depends on that when it reads the
 * first key and walks forward to the first key at or after the time. Evaluate runs Sample once per
 * list in the same mode and joins the two results.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Value of a key list at `time`; `blend` mixes two key values by a fraction.
template <typename Key, typename Value, typename Get, typename Blend>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Get get, Blend blend)
{
    if (time <= keys.front().time)
        return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
    {
        if (time <= keys[i].time)
        {
            if (mode == GradientMode::Fixed)
                return get(keys[i]);
            float span = keys[i].time - keys[i - 1].time;
            // Every earlier key lay before `time`, so it falls between keys i - 1 and i. Keys at
            // 0.2 and 0.6 sampled at 0.3 give t = 0.1 / 0.4 = 0.25.
            float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return blend(get(keys[i - 1]), get(keys[i]), t);
        }
    }
    return get(keys.back());
}
} // namespace

Gradient::Gradient()
{
    SetKeys({{Color::White(), 0.0f}, {Color::White(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    if (colorKeys.empty())
        colorKeys.push_back({Color::White(), 0.0f});
    if (alphaKeys.empty())
        alphaKeys.push_back({1.0f, 0.0f});
    // Stable, so keys with equal times keep the caller's order: the ramp runs up to the first of
    // them and leaves from the last, which makes a hard step.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const
{
    time = Mathf::Clamp01(time);
    Color color = Sample<GradientColorKey, Color>(
        _colorKeys, time, _mode, [](const GradientColorKey& key) { return key.color; },
        [](const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); });
    float alpha = Sample<GradientAlphaKey, float>(
        _alphaKeys, time, _mode, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float t) { return Mathf::Lerp(a, b, t); });
    color.a = alpha;
    return color;
}

} // namespace Engine
