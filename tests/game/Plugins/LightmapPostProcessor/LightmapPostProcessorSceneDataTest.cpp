// The lightmap tool's records: the preset's defaults, the completeness rule, neutral values for
// switched-off settings, and the town's records loading as shipped.
#include "Plugins/LightmapPostProcessor/LightmapPostProcessorSceneData.h"

#include "engine/runtime/ContentDirectory.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>

using namespace LightmapPostProcessor;

namespace
{
// A record with nothing missing: one pair whose lightmap, mesh and two materials each have a path.
// The completeness test blanks one of these at a time, so a refusal can be put down to that one
// change.
LightmapPostProcessorSceneData Complete()
{
    LightmapPostProcessorSceneData data;
    LightmapGeometryPair pair;
    pair.lightmap.Path = "textures/Lightmap-0";
    GeometryData geometry;
    geometry.mesh.Path = "meshes/Fountain";
    geometry.materials = {{"materials/Stone"}, {"materials/Water"}};
    pair.associatedGeometry = {geometry};
    data.lightmapGeometryPairs = {pair};
    return data;
}
} // namespace

TEST(LightmapPostProcessorSceneDataTest, ValidateMakesTheInternalPresetWithItsDefaults)
{
    LightmapPostProcessorSceneData data;
    data.Validate();
    // An assertion that stops the test, because reading through an empty optional below would be
    // undefined behaviour.
    ASSERT_TRUE(data.currentPreset.has_value());
    EXPECT_EQ(data.currentPreset->name, "Internal Preset");
    EXPECT_EQ(data.GammaValue(), Engine::Vector4(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(data.ShadowsEndValue(), 0.3f);
    EXPECT_FLOAT_EQ(data.HighlightsStartValue(), 0.55f);
    EXPECT_EQ(data.TonemappingMode(), TonemappingMode::None);
    // Stops here on a wrong count, since keys[1] below would otherwise read past the end.
    ASSERT_EQ(data.Master().keys.size(), 2u);
    EXPECT_EQ(data.Master().keys[1], (ColorGradingCurve::Key{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(data.HueVsHue().keys.empty());
    // Hue runs round a circle, so its curve wraps from the end to the start; the saturation curve
    // below has two real ends.
    EXPECT_TRUE(data.HueVsHue().loop);
    EXPECT_FALSE(data.SatVsSat().loop);
    EXPECT_FLOAT_EQ(data.LumVsSat().zeroValue, 0.5f);

    // A record with its own preset keeps it.
    data.currentPreset->name = "Town";
    data.Validate();
    EXPECT_EQ(data.currentPreset->name, "Town");
}

TEST(LightmapPostProcessorSceneDataTest, DataIsValidOnlyWithoutGaps)
{
    EXPECT_TRUE(Complete().IsValid());
    // A default record has no pairs at all, and an empty pair list counts as incomplete.
    EXPECT_FALSE(LightmapPostProcessorSceneData{}.IsValid());
    // Each call edits a fresh Complete(), so the changes don't add up from one expectation to the
    // next.
    auto gap = [](auto change)
    {
        LightmapPostProcessorSceneData data = Complete();
        change(data);
        return data.IsValid();
    };
    EXPECT_FALSE(gap([](auto& d) { d.lightmapGeometryPairs[0].lightmap = {}; }));
    EXPECT_FALSE(gap([](auto& d) { d.lightmapGeometryPairs[0].associatedGeometry[0].mesh = {}; }));
    // Blanks the second material, so a check that looked at the first one alone would be caught.
    EXPECT_FALSE(gap([](auto& d) { d.lightmapGeometryPairs[0].associatedGeometry[0].materials[1] = {}; }));
    // An empty geometry list is no gap: the entries that exist must be whole, but a pair may have
    // none.
    EXPECT_TRUE(gap([](auto& d) { d.lightmapGeometryPairs[0].associatedGeometry.clear(); }));
}

TEST(LightmapPostProcessorSceneDataTest, SwitchedOffSettingsReadNeutral)
{
    LightmapPostProcessorSceneData data;
    data.Validate();
    LightmapPostProcessorPreset& preset = *data.currentPreset;
    preset.gamma = {0.2f, 0.4f, 0.6f, 0.5f};
    preset.shadows = {0.9f, 0.8f, 0.7f, 0.1f};
    preset.shadowsStart = 0.1f;
    // The flag is still on from the defaults, so the stored value comes through unchanged, its
    // fourth component included.
    EXPECT_EQ(data.GammaValue(), preset.gamma);
    preset.useGamma = false;
    preset.useShadows = false;
    preset.useShadowsStart = false;
    // The preset still holds 0.2, 0.4, 0.6, 0.5; the neutral value is substituted on reading.
    EXPECT_EQ(data.GammaValue(), Engine::Vector4(1, 1, 1, 0));
    EXPECT_EQ(data.ShadowsValue(), Engine::Vector4(1, 1, 1, 0));
    // The range values ignore their use flags.
    EXPECT_FLOAT_EQ(data.ShadowsStartValue(), 0.1f);
}

TEST(LightmapPostProcessorSceneDataTest, TownRecordsLoad)
{
    Engine::AssetDatabase assets(Engine::BuiltInContentDirectory());
    std::string error;
    auto data = LightmapPostProcessorSceneData::Load(assets, "records/Lightmaps/TownLightmapSceneData", error);
    ASSERT_TRUE(data.has_value()) << error;
    ASSERT_TRUE(data->currentPreset.has_value());
    EXPECT_EQ(data->currentPreset->name, "Town");
    // Our renderer bakes no lightmaps, so the town lists none and its data is not complete.
    EXPECT_FALSE(data->IsValid());

    // A fresh string, so the text found in it can only come from this failed load.
    std::string bad;
    EXPECT_FALSE(LightmapPostProcessorSceneData::Load(assets, "records/Lightmaps/Missing", bad).has_value());
    EXPECT_FALSE(bad.empty());
}
