#pragma once
// A preset of colour-grading settings for the developer tool that post-processes lightmaps: lift, gamma
// and gain, tone mapping, shadows/midtones/highlights with their ranges, and the grading curves. Saved
// as a record under content/records/Lightmaps; the game reads nothing of it while it runs. A plain
// value; main thread (the asset database's).

#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

namespace LightmapPostProcessor
{

enum class TonemappingMode
{
    None = 0,
    ACES = 1,
    Filmic = 2,
    Agx = 3,
    Reinhard = 4,
    GT = 5,
    Neutral = 6,
};
std::span<const std::pair<TonemappingMode, const char*>> EnumNames(TonemappingMode);

// The pipeline's colour-grading curve as data: keys with tangents, the value where there are no keys,
// whether it loops, and its range.
struct ColorGradingCurve
{
    struct Key
    {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
        void Serialize(Engine::Archive& archive);
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::vector<Key> keys;
    float zeroValue = 0.0f;
    bool loop = false;
    Engine::Vector2 range{0.0f, 1.0f};

    // A straight line through (0, 0) and (1, 1).
    static ColorGradingCurve Identity();
    static ColorGradingCurve Flat(float zeroValue, bool loop);
    void Serialize(Engine::Archive& archive);
    friend bool operator==(const ColorGradingCurve&, const ColorGradingCurve&) = default;
};

struct LightmapPostProcessorPreset
{
    static constexpr Engine::Vector4 Neutral{1.0f, 1.0f, 1.0f, 0.0f};

    std::string name;
    Engine::Vector4 lift = Neutral;
    Engine::Vector4 gamma = Neutral;
    Engine::Vector4 gain = Neutral;
    bool useLift = true;
    bool useGamma = true;
    bool useGain = true;
    TonemappingMode tonemappingMode = TonemappingMode::None;
    float tonemappingInfluence = 1.0f; // 0..1
    float diffuseInfluence = 1.0f;     // 0..1
    Engine::Vector4 shadows = Neutral;
    Engine::Vector4 midtones = Neutral;
    Engine::Vector4 highlights = Neutral;
    float shadowsStart = 0.0f;
    float shadowsEnd = 0.3f;
    float highlightsStart = 0.55f;
    float highlightsEnd = 1.0f;
    bool useShadows = true;
    bool useMidtones = true;
    bool useHighlights = true;
    bool useShadowsStart = true;
    bool useShadowsEnd = true;
    bool useHighlightsStart = true;
    bool useHighlightsEnd = true;
    ColorGradingCurve master = ColorGradingCurve::Identity();
    ColorGradingCurve red = ColorGradingCurve::Identity();
    ColorGradingCurve green = ColorGradingCurve::Identity();
    ColorGradingCurve blue = ColorGradingCurve::Identity();
    ColorGradingCurve hueVsHue = ColorGradingCurve::Flat(0.5f, true);
    ColorGradingCurve hueVsSat = ColorGradingCurve::Flat(0.5f, true);
    ColorGradingCurve satVsSat = ColorGradingCurve::Flat(0.5f, false);
    ColorGradingCurve lumVsSat = ColorGradingCurve::Flat(0.5f, false);

    void Serialize(Engine::Archive& archive);
    // The tool's own operations; the game's copy of the records does nothing with them.
    void ResetToDefaults() {}
    void LoadFrom() {}
    void SaveAs() {}
};

} // namespace LightmapPostProcessor
