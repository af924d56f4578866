#pragma once
// A scene's lightmaps for the developer tool that post-processes them: each lightmap with the geometry
// it lights, and the colour-grading preset to apply. Saved as a record under content/records/Lightmaps;
// the game reads nothing of it while it runs. Accessors fall back to neutral values for settings that are
// switched off. A plain value; main thread (the asset database's).

#include "Plugins/LightmapPostProcessor/LightmapPostProcessorPreset.h"

#include "engine/serialization/Archive.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

namespace LightmapPostProcessor
{

enum class LightmapUsageType
{
    Default = 0,
    CustomOverride = 1,
};
std::span<const std::pair<LightmapUsageType, const char*>> EnumNames(LightmapUsageType);

struct GeometryData
{
    Engine::AssetPath mesh;
    std::vector<Engine::AssetPath> materials;
    void Serialize(Engine::Archive& archive);
};

struct LightmapGeometryPair
{
    Engine::AssetPath lightmap;
    float blurRadius = 0.1f;
    float paddingSize = 30.0f;
    float postProcessingInfluence = 1.0f; // 0..1
    std::vector<GeometryData> associatedGeometry;
    Engine::AssetPath associatedDiffuseTexture;
    Engine::AssetPath processedLightmap;
    LightmapUsageType usageType = LightmapUsageType::Default;
    Engine::Vector4 lightmapScaleOffset{0.0f}; // scale and offset in the lightmap atlas
    void Serialize(Engine::Archive& archive);
};

struct LightmapPostProcessorSceneData
{
    static constexpr const char* InternalPresetName = "Internal Preset";

    std::vector<LightmapGeometryPair> lightmapGeometryPairs;
    bool autoSaveOnExitPreview = false;
    bool wasChanged = false;
    // Stored inline; a record without one gets the defaults named "Internal Preset" from Validate().
    std::optional<LightmapPostProcessorPreset> currentPreset;

    void Serialize(Engine::Archive& archive);
    // The record at `path` with Validate() applied, or nothing with `error` set.
    static std::optional<LightmapPostProcessorSceneData> Load(Engine::AssetDatabase& assets, const std::string& path,
                                                              std::string& error);

    void Validate();
    // True when there are pairs, every pair has its lightmap, every geometry its mesh, and every material slot
    // is set.
    bool IsValid() const;

    // Read the current preset; call Validate() first when there may be none.
    Engine::Vector4 LiftValue() const;
    Engine::Vector4 GammaValue() const;
    Engine::Vector4 GainValue() const;
    Engine::Vector4 ShadowsValue() const;
    Engine::Vector4 MidtonesValue() const;
    Engine::Vector4 HighlightsValue() const;
    float ShadowsStartValue() const { return Preset().shadowsStart; }
    float ShadowsEndValue() const { return Preset().shadowsEnd; }
    float HighlightsStartValue() const { return Preset().highlightsStart; }
    float HighlightsEndValue() const { return Preset().highlightsEnd; }
    LightmapPostProcessor::TonemappingMode TonemappingMode() const { return Preset().tonemappingMode; }
    float TonemappingInfluence() const { return Preset().tonemappingInfluence; }
    float DiffuseInfluence() const { return Preset().diffuseInfluence; }
    const ColorGradingCurve& Master() const { return Preset().master; }
    const ColorGradingCurve& Red() const { return Preset().red; }
    const ColorGradingCurve& Green() const { return Preset().green; }
    const ColorGradingCurve& Blue() const { return Preset().blue; }
    const ColorGradingCurve& HueVsHue() const { return Preset().hueVsHue; }
    const ColorGradingCurve& HueVsSat() const { return Preset().hueVsSat; }
    const ColorGradingCurve& SatVsSat() const { return Preset().satVsSat; }
    const ColorGradingCurve& LumVsSat() const { return Preset().lumVsSat; }

private:
    const LightmapPostProcessorPreset& Preset() const;
};

} // namespace LightmapPostProcessor
