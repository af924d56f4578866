/*
 * Loads, stores and checks a scene's lightmap pairs together with the grading preset kept inside
 * the same record. Load() reads the JSON asset into a fresh object and then runs Validate(), so a
 * loaded record has a preset even if none was saved. The value accessors go through Preset(),
 * which falls back to shared defaults, and the six colour ones also honour their `use` switch.
 * IsValid() is a separate question about the pairs, which Load() does not ask.
 */
#include "Plugins/LightmapPostProcessor/LightmapPostProcessorSceneData.h"

#include "engine/serialization/JsonAsset.h"

#include <algorithm>
#include <exception>

namespace LightmapPostProcessor
{

// As with the tonemapping names, the argument serves to select the overload and the static table
// outlives the returned span.
std::span<const std::pair<LightmapUsageType, const char*>> EnumNames(LightmapUsageType)
{
    static const std::pair<LightmapUsageType, const char*> names[] = {
        {LightmapUsageType::Default, "Default"},
        {LightmapUsageType::CustomOverride, "CustomOverride"},
    };
    return names;
}

void GeometryData::Serialize(Engine::Archive& archive)
{
    archive.Field("mesh", mesh);
    archive.Field("materials", materials);
}

void LightmapGeometryPair::Serialize(Engine::Archive& archive)
{
    archive.Field("lightmap", lightmap);
    archive.Field("blurRadius", blurRadius);
    archive.Field("paddingSize", paddingSize);
    archive.Field("postProcessingInfluence", postProcessingInfluence);
    archive.Field("associatedGeometry", associatedGeometry);
    archive.Field("associatedDiffuseTexture", associatedDiffuseTexture);
    archive.Field("processedLightmap", processedLightmap);
    archive.Field("usageType", usageType);
    archive.Field("lightmapScaleOffset", lightmapScaleOffset);
}

void LightmapPostProcessorSceneData::Serialize(Engine::Archive& archive)
{
    archive.Field("lightmapGeometryPairs", lightmapGeometryPairs);
    archive.Field("autoSaveOnExitPreview", autoSaveOnExitPreview);
    archive.Field("wasChanged", wasChanged);
    // The preset is optional, so the two directions differ: reading needs an object to fill, while
    // writing leaves the field out when there is no preset.
    if (archive.IsReading())
    {
        if (!archive.Has("currentPreset"))
            return;
        // Filled as a fresh preset and then assigned, so nothing of an earlier `currentPreset`
        // mixes with what is read. A record without the field returns above and leaves
        // `currentPreset` as it was.
        LightmapPostProcessorPreset preset;
        archive.Field("currentPreset", preset);
        currentPreset = preset;
    }
    else if (currentPreset)
        archive.Field("currentPreset", *currentPreset);
}

std::optional<LightmapPostProcessorSceneData>
LightmapPostProcessorSceneData::Load(Engine::AssetDatabase& assets, const std::string& path, std::string& error)
{
    LightmapPostProcessorSceneData data;
    try
    {
        Engine::ReadJsonAsset(assets, path, "LightmapPostProcessorSceneData", data);
    }
    catch (const std::exception& e)
    {
        // A failed read becomes a message and an empty result, and the partly filled `data` is
        // dropped. Exceptions not derived from std::exception still reach the caller.
        error = e.what();
        return std::nullopt;
    }
    data.Validate();
    return data;
}

// Keeps an existing preset untouched, whatever its name, so repeated calls change nothing.
void LightmapPostProcessorSceneData::Validate()
{
    if (currentPreset)
        return;
    currentPreset = LightmapPostProcessorPreset{};
    currentPreset->name = InternalPresetName;
}

// Stops at the first gap. Empty inner lists pass: a pair without geometry or a geometry without
// materials is accepted, since there is no slot to be unset. The preset, the diffuse texture and
// the processed lightmap play no part in the answer.
bool LightmapPostProcessorSceneData::IsValid() const
{
    if (lightmapGeometryPairs.empty())
        return false;
    for (const LightmapGeometryPair& pair : lightmapGeometryPairs)
    {
        if (pair.lightmap.Empty())
            return false;
        for (const GeometryData& geometry : pair.associatedGeometry)
        {
            if (geometry.mesh.Empty())
                return false;
            if (std::any_of(geometry.materials.begin(), geometry.materials.end(),
                            [](const Engine::AssetPath& m) { return m.Empty(); }))
                return false;
        }
    }
    return true;
}

// The result refers either to the member or to the static defaults. References from the curve
// accessors point into the same object, so don't hold one across a change of `currentPreset`.
const LightmapPostProcessorPreset& LightmapPostProcessorSceneData::Preset() const
{
    // Reading without a preset sees the defaults, as a fresh Validate() would give.
    static const LightmapPostProcessorPreset defaults{};
    return currentPreset ? *currentPreset : defaults;
}

namespace
{
// Switching a setting off hides its value without erasing it: a lift of (1.2, 1, 1, 0) with
// useLift false reads as (1, 1, 1, 0), and comes back when the switch is turned on again.
Engine::Vector4 OrNeutral(bool use, const Engine::Vector4& value)
{
    return use ? value : LightmapPostProcessorPreset::Neutral;
}
} // namespace

Engine::Vector4 LightmapPostProcessorSceneData::LiftValue() const
{
    return OrNeutral(Preset().useLift, Preset().lift);
}
Engine::Vector4 LightmapPostProcessorSceneData::GammaValue() const
{
    return OrNeutral(Preset().useGamma, Preset().gamma);
}
Engine::Vector4 LightmapPostProcessorSceneData::GainValue() const
{
    return OrNeutral(Preset().useGain, Preset().gain);
}
Engine::Vector4 LightmapPostProcessorSceneData::ShadowsValue() const
{
    return OrNeutral(Preset().useShadows, Preset().shadows);
}
Engine::Vector4 LightmapPostProcessorSceneData::MidtonesValue() const
{
    return OrNeutral(Preset().useMidtones, Preset().midtones);
}
Engine::Vector4 LightmapPostProcessorSceneData::HighlightsValue() const
{
    return OrNeutral(Preset().useHighlights, Preset().highlights);
}

} // namespace LightmapPostProcessor
