/*
 * Builds the two stock curves a preset starts from and passes each preset field to the archive
 * under a fixed name. A preset's Serialize() hands over its curves as fields, and a curve in turn
 * hands over its keys, so one call on the preset covers the whole tree. The same bodies serve
 * reading and writing, which is why they take the members themselves and not copies.
 */
#include "Plugins/LightmapPostProcessor/LightmapPostProcessorPreset.h"

namespace LightmapPostProcessor
{

// The unnamed parameter carries no value; its type picks this overload among the EnumNames
// functions. The table is static so that the returned span stays valid after the call. A new mode
// needs its own entry here.
std::span<const std::pair<TonemappingMode, const char*>> EnumNames(TonemappingMode)
{
    static const std::pair<TonemappingMode, const char*> names[] = {
        {TonemappingMode::None, "None"},         {TonemappingMode::ACES, "ACES"},
        {TonemappingMode::Filmic, "Filmic"},     {TonemappingMode::Agx, "Agx"},
        {TonemappingMode::Reinhard, "Reinhard"}, {TonemappingMode::GT, "GT"},
        {TonemappingMode::Neutral, "Neutral"},
    };
    return names;
}

void ColorGradingCurve::Key::Serialize(Engine::Archive& archive)
{
    archive.Field("time", time);
    archive.Field("value", value);
    archive.Field("inTangent", inTangent);
    archive.Field("outTangent", outTangent);
}

ColorGradingCurve ColorGradingCurve::Identity()
{
    ColorGradingCurve curve;
    // Each key is time, value, inTangent, outTangent. The rise is (1 - 0) / (1 - 0) = 1, so
    // tangents of 1 at both ends keep the curve straight.
    curve.keys = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    return curve;
}

ColorGradingCurve ColorGradingCurve::Flat(float zeroValue, bool loop)
{
    ColorGradingCurve curve;
    curve.zeroValue = zeroValue;
    curve.loop = loop;
    return curve;
}

void ColorGradingCurve::Serialize(Engine::Archive& archive)
{
    archive.Field("keys", keys);
    archive.Field("zeroValue", zeroValue);
    archive.Field("loop", loop);
    archive.Field("range", range);
}

void LightmapPostProcessorPreset::Serialize(Engine::Archive& archive)
{
    archive.Field("name", name);
    archive.Field("lift", lift);
    archive.Field("gamma", gamma);
    archive.Field("gain", gain);
    archive.Field("useLift", useLift);
    archive.Field("useGamma", useGamma);
    archive.Field("useGain", useGain);
    archive.Field("tonemappingMode", tonemappingMode);
    archive.Field("tonemappingInfluence", tonemappingInfluence);
    archive.Field("diffuseInfluence", diffuseInfluence);
    archive.Field("shadows", shadows);
    archive.Field("midtones", midtones);
    archive.Field("highlights", highlights);
    archive.Field("shadowsStart", shadowsStart);
    archive.Field("shadowsEnd", shadowsEnd);
    archive.Field("highlightsStart", highlightsStart);
    archive.Field("highlightsEnd", highlightsEnd);
    archive.Field("useShadows", useShadows);
    archive.Field("useMidtones", useMidtones);
    archive.Field("useHighlights", useHighlights);
    archive.Field("useShadowsStart", useShadowsStart);
    archive.Field("useShadowsEnd", useShadowsEnd);
    archive.Field("useHighlightsStart", useHighlightsStart);
    archive.Field("useHighlightsEnd", useHighlightsEnd);
    archive.Field("master", master);
    archive.Field("red", red);
    archive.Field("green", green);
    archive.Field("blue", blue);
    archive.Field("hueVsHue", hueVsHue);
    archive.Field("hueVsSat", hueVsSat);
    archive.Field("satVsSat", satVsSat);
    archive.Field("lumVsSat", lumVsSat);
}

} // namespace LightmapPostProcessor
