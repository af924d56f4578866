#pragma once
// Colour ramp over time 0..1 with separate colour and alpha keys (particle tints, baked ramps).
// Owned by value by the component or asset that authored it; evaluating is const and safe from any thread.

#include "engine/math/Color.h"

#include <span>
#include <vector>

namespace Engine
{

enum class GradientMode
{
    Blend, // linear blend between neighbouring keys
    Fixed, // each key's value holds from the previous key's time up to its own
};

struct GradientColorKey
{
    Color color;       // alpha is ignored; it comes from the alpha keys
    float time = 0.0f; // 0..1
};

struct GradientAlphaKey
{
    float alpha = 1.0f;
    float time = 0.0f; // 0..1
};

class Gradient
{
public:
    // White and opaque at both ends until keys are set.
    Gradient();

    // Keys are sorted by time; an empty list counts as a single white (or opaque) key.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    std::span<const GradientColorKey> ColorKeys() const { return _colorKeys; }
    std::span<const GradientAlphaKey> AlphaKeys() const { return _alphaKeys; }
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    // `time` is clamped to [0, 1]; before the first key the first key's value holds, after the last the last's.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

} // namespace Engine
