/*
 * Checks that the CelshadraMaterial wrapper turns its typed setters and getters into the right
 * floats, vectors, colours, keywords, render queue and texture transforms on the Material it
 * wraps. Shaders are built in memory from a JSON description, so a test decides exactly which
 * properties exist. The fixture helpers hand out a new wrapper on a new material at each call, and
 * many tests write through the wrapper and read the raw material, or the reverse. Much of the
 * behaviour depends on whether the shader declares a property, so both a declaring and a
 * non-declaring shader are used. The last test leaves materials aside and checks how enum values
 * are listed for display.
 */
#include "Plugins/UltimateCelshadra/Scripts/CelshadraMaterial.h"
#include "Plugins/UltimateCelshadra/Scripts/Enums.h"

#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace VLM::UltimateCelshadra;
using Engine::Color;
using Engine::Material;
using Engine::Shader;
using nlohmann::json;

namespace
{

// Answers any requested path with the same stub text, so the stage names used in the descriptions
// need no files on disk.
std::optional<std::string> CelshadraTestSources(const std::string&)
{
    return std::string("void main() {}");
}

// A toon shader declaring a few of the wrapper's properties, and a shader that declares none of them.
std::shared_ptr<Shader> MakeShader(const std::string& name, const json& properties)
{
    // The extra braces around the pass make nlohmann::json build a one-element array holding an
    // object; without them "passes" would be that object itself.
    const json description = {{"properties", properties}, {"passes", {{{"vertex", "t.vert"}, {"fragment", "t.frag"}}}}};
    std::string error;
    auto shader = Shader::FromDescription(name, description, &CelshadraTestSources, error);
    // EXPECT_TRUE does not stop the test: a rejected description is reported with its error text,
    // and the null shader still goes back to the caller.
    EXPECT_TRUE(shader) << error;
    return shader;
}

json FloatProperty(float value)
{
    return {{"type", "Float"}, {"value", value}};
}

json VectorProperty(const std::vector<float>& value)
{
    return {{"type", "Vector"}, {"value", value}};
}

class CelshadraMaterialTest : public ::testing::Test
{
protected:
    // Builds a new shader and material on each call, so values and keywords set in one test case
    // cannot leak into the next. Properties left out here, such as _ZWrite or _ColorMapPoints,
    // count as undeclared, and some tests rely on that.
    CelshadraMaterial Toon()
    {
        // The four _CameraDistSettings components differ from each other, so a write to the wrong
        // one shows up; the colours serve the same purpose for alpha.
        json properties = {{"_UseCameraDistanceGradient", FloatProperty(0)},
                           {"_FresnelAdd", FloatProperty(0)},
                           {"_UseHighGradientLerpBlend", FloatProperty(0)},
                           {"_MainTextureWeight", FloatProperty(1)},
                           {"_CameraDistSettings", VectorProperty({1, 2, 3, 4})},
                           {"_FadeColor", {{"type", "Color"}, {"value", {0.1, 0.2, 0.3, 0.4}}}},
                           {"_ShadowColor", {{"type", "Color"}, {"value", {0.5, 0.5, 0.5, 1}}}}};
        // _UseCameraDistanceGradient is not in this list; it is declared by hand above.
        for (const char* toggle : ToggleProperties)
            properties[toggle] = FloatProperty(0);
        return CelshadraMaterial(std::make_shared<Material>(MakeShader("Ultimate Celshadra/Toon", properties)));
    }
    // Passes an explicit empty object, so the shader has no properties and guarded getters have to
    // fall back to their defaults.
    CelshadraMaterial Bare()
    {
        return CelshadraMaterial(std::make_shared<Material>(MakeShader("Bare", json::object())));
    }

    // Has to cover the properties in the toggle table below, apart from the one declared by hand
    // in Toon(). A toggle missing here would read false after being set to true, because its
    // getter checks that the shader declares the property.
    static constexpr const char* ToggleProperties[] = {"_AlphaTestToggle",
                                                       "_UseFadeShadow",
                                                       "_NormalMapToggle",
                                                       "_UseLightRamp",
                                                       "_UseLightRampTexture",
                                                       "_UseLODCrossfade",
                                                       "_UseSpecular",
                                                       "_UseESMMap",
                                                       "_UseFresnel",
                                                       "_UseHighGradient",
                                                       "_UseFade",
                                                       "_UseEngineGlobalFog",
                                                       "_UseSubsurfaceScattering",
                                                       "_UseLightmap",
                                                       "_UseCustomLightMap",
                                                       "_UseReflections",
                                                       "_UseReflectionProbes",
                                                       "_UseDissolve",
                                                       "_UseDissolveTriplannar",
                                                       "_UseCustomCubeMap",
                                                       "_UseOverlay",
                                                       "_UseDetailNormal",
                                                       "_UseGloss"};
};

// One row of the toggle table: member pointers let a single loop drive every getter and setter
// pair against the property and keyword it is expected to touch.
struct ToggleCase
{
    bool (CelshadraMaterial::*get)() const;
    void (CelshadraMaterial::*set)(bool);
    const char* property;
    const char* keyword;
};

} // namespace

TEST_F(CelshadraMaterialTest, EveryFeatureToggleWritesItsFloatAndSwitchesItsKeyword)
{
    using M = CelshadraMaterial;
    // A row that pairs a setter with another toggle's property or keyword fails in the loop, and
    // the streamed name tells which row it was.
    const ToggleCase cases[] = {
        {&M::GetEnableAlphaClipping, &M::SetEnableAlphaClipping, "_AlphaTestToggle", "_ALPHATEST_ON"},
        {&M::GetEnableFadeShadows, &M::SetEnableFadeShadows, "_UseFadeShadow", "CELSHADRA_USE_SHADOW_FADE"},
        {&M::GetEnableNormalMap, &M::SetEnableNormalMap, "_NormalMapToggle", "CELSHADRA_USE_NORMALMAP"},
        {&M::GetEnableLightRamp, &M::SetEnableLightRamp, "_UseLightRamp", "CELSHADRA_USE_LIGHT_RAMP"},
        {&M::GetEnableTextureLightRamp, &M::SetEnableTextureLightRamp, "_UseLightRampTexture",
         "CELSHADRA_USE_LIGHT_RAMP_TEXTURE"},
        {&M::GetEnableLODCrossFade, &M::SetEnableLODCrossFade, "_UseLODCrossfade", "CELSHADRA_USE_CROSSFADE"},
        {&M::GetEnableSpecular, &M::SetEnableSpecular, "_UseSpecular", "CELSHADRA_USE_SPECULAR"},
        {&M::GetEnableESM, &M::SetEnableESM, "_UseESMMap", "CELSHADRA_USE_ESM"},
        {&M::GetEnableFresnel, &M::SetEnableFresnel, "_UseFresnel", "CELSHADRA_USE_FRESNEL"},
        {&M::GetEnableHighGradient, &M::SetEnableHighGradient, "_UseHighGradient", "CELSHADRA_USE_HIGHT_GRADIENT"},
        {&M::GetEnableLocalFog, &M::SetEnableLocalFog, "_UseCameraDistanceGradient",
         "CELSHADRA_USE_CAMERA_DISTANCE_GRADIENT"},
        {&M::GetEnableColorFade, &M::SetEnableColorFade, "_UseFade", "CELSHADRA_USE_FADE"},
        {&M::GetEnableEngineGlobalFogUsage, &M::SetEnableEngineGlobalFogUsage, "_UseEngineGlobalFog",
         "CELSHADRA_USE_ENGINE_GLOBAL_FOG"},
        {&M::GetEnableSubsurfaceScattering, &M::SetEnableSubsurfaceScattering, "_UseSubsurfaceScattering",
         "CELSHADRA_USE_SUBSURFACE_SCATTERING"},
        {&M::GetEnableLightMap, &M::SetEnableLightMap, "_UseLightmap", "CELSHADRA_USE_LIGHTMAP"},
        {&M::GetEnableCustomLightMap, &M::SetEnableCustomLightMap, "_UseCustomLightMap",
         "CELSHADRA_USE_CUSTOM_LIGHTMAP"},
        {&M::GetEnableReflections, &M::SetEnableReflections, "_UseReflections", "CELSHADRA_USE_REFLECTIONS"},
        {&M::GetEnableReflectionProbes, &M::SetEnableReflectionProbes, "_UseReflectionProbes",
         "CELSHADRA_USE_REFLECTION_PROBES"},
        {&M::GetEnableDissolve, &M::SetEnableDissolve, "_UseDissolve", "CELSHADRA_USE_DISSOLVE"},
        {&M::GetEnableTriplannarDissolve, &M::SetEnableTriplannarDissolve, "_UseDissolveTriplannar",
         "CELSHADRA_USE_DISSOLVE_TRIPLANNAR"},
        {&M::GetEnableReflectionCustomCubeMap, &M::SetEnableReflectionCustomCubeMap, "_UseCustomCubeMap",
         "CELSHADRA_USE_REFL_CUSTOM_CM"},
        {&M::GetEnableOverlay, &M::SetEnableOverlay, "_UseOverlay", "CELSHADRA_USE_OVERLAY"},
        {&M::GetEnableDetailMap, &M::SetEnableDetailMap, "_UseDetailNormal", "CELSHADRA_USE_DETAIL_NORMAL"},
        {&M::GetEnableAnimatedGloss, &M::SetEnableAnimatedGloss, "_UseGloss", "CELSHADRA_USE_ANIMATED_GLOSS"},
    };
    for (const ToggleCase& c : cases)
    {
        CelshadraMaterial toon = Toon();
        // The reference stays valid because the wrapper keeps the material alive for the whole
        // iteration.
        Material& material = *toon.SourceMaterial();
        (toon.*c.set)(true);
        // Float, keyword and getter are checked separately, since a setter could update one and
        // miss another while the getter still looked right.
        EXPECT_EQ(material.GetFloat(c.property), 1.0f) << c.property;
        EXPECT_TRUE(material.IsKeywordEnabled(c.keyword)) << c.keyword;
        EXPECT_TRUE((toon.*c.get)()) << c.property;
        (toon.*c.set)(false);
        EXPECT_EQ(material.GetFloat(c.property), 0.0f) << c.property;
        EXPECT_FALSE(material.IsKeywordEnabled(c.keyword)) << c.keyword;
        EXPECT_FALSE((toon.*c.get)()) << c.property;

        // The getter reads the float alone, truncated: 1.5 is on, 0.5 and 2 are off, whatever the keyword.
        material.EnableKeyword(c.keyword);
        // Only the first element spells out std::pair; it fixes the element type for the braces
        // after it. That 2 reads as off shows the truncated value is compared with 1, not merely
        // tested for being non-zero: 1.5 becomes 1, 0.5 becomes 0 and 2 stays 2.
        for (const auto& [stored, reads] : {std::pair{1.5f, true}, {0.5f, false}, {2.0f, false}})
        {
            material.SetFloat(c.property, stored);
            EXPECT_EQ((toon.*c.get)(), reads) << c.property << " = " << stored;
        }
        // Without the property in the shader, the guarded getter reads false even after a write.
        CelshadraMaterial bare = Bare();
        (bare.*c.set)(true);
        EXPECT_FALSE((bare.*c.get)()) << c.property;
    }
}

TEST_F(CelshadraMaterialTest, PlainTogglesReadTheirFloatsByTheirOwnRules)
{
    CelshadraMaterial toon = Toon();
    Material& material = *toon.SourceMaterial();
    // One stored 1.5 gives two answers: the local fog getter truncates it to 1 and reports on,
    // while GetEnableFog reports off. The pair is only sure to agree when the float holds exactly
    // 0 or 1.
    material.SetFloat("_UseCameraDistanceGradient", 1.5f);
    EXPECT_FALSE(toon.GetEnableFog());
    EXPECT_TRUE(toon.GetEnableLocalFog());
    // Depth write is not truncated: 0.25 already counts as on, where truncation would have given
    // 0. The property is not declared by the toon shader either, so this getter works from the
    // stored value alone.
    material.SetFloat("_ZWrite", 0.25f);
    EXPECT_TRUE(toon.GetZWrite());
    material.SetFloat("_ZWrite", 0.0f);
    EXPECT_FALSE(toon.GetZWrite());
    toon.SetEnableFresnelAddBlend(true);
    EXPECT_TRUE(toon.GetEnableFresnelAddBlend());
    EXPECT_FALSE(Bare().GetEnableHighGradientLerpBlend());

    // The fog pair share one float; only the local fog switches the keyword.
    toon.SetEnableLocalFog(true);
    EXPECT_TRUE(toon.GetEnableFog());
    EXPECT_TRUE(material.IsKeywordEnabled("CELSHADRA_USE_CAMERA_DISTANCE_GRADIENT"));
    toon.SetEnableFog(false);
    EXPECT_FALSE(toon.GetEnableLocalFog());
    // Both getters now report off while the keyword is still on. Clearing the keyword as well
    // takes SetEnableLocalFog(false).
    EXPECT_TRUE(material.IsKeywordEnabled("CELSHADRA_USE_CAMERA_DISTANCE_GRADIENT"));
}

TEST_F(CelshadraMaterialTest, RenderingModeSetsQueueDepthWriteAndBlendingOnEveryMaterial)
{
    // The mode and transparency passed in, followed by the state expected on the material. The
    // transparency stored can differ from the one passed, so it has a field of its own.
    struct Case
    {
        CelshadraRenderingMode mode;
        TransparencyMode passed;
        int queue;
        float zWrite;
        std::vector<float> blend;
        float transparency;
        bool premultiply;
    };
    // Blend lists run source, destination, alpha source, alpha destination. Two rows show the
    // passed transparency being replaced: Transparent with Off is stored as 1 rather than 0, and
    // Opaque ignores Additive, storing 0 with the factors 1, 0, 1, 0. The premultiply keyword is
    // expected for Additive and Multiply too, not just for Premultiply.
    const Case cases[] = {
        {CelshadraRenderingMode::Transparent, TransparencyMode::Off, 3000, 0.0f, {5, 10, 1, 10}, 1.0f, false},
        {CelshadraRenderingMode::Opaque, TransparencyMode::Additive, 2000, 1.0f, {1, 0, 1, 0}, 0.0f, false},
        {CelshadraRenderingMode::Transparent, TransparencyMode::Premultiply, 3000, 0.0f, {1, 10, 1, 10}, 2.0f, true},
        {CelshadraRenderingMode::Transparent, TransparencyMode::Additive, 3000, 0.0f, {1, 1, 1, 10}, 3.0f, true},
        {CelshadraRenderingMode::Transparent, TransparencyMode::Multiply, 3000, 0.0f, {2, 0, 1, 0}, 4.0f, true},
    };
    for (const Case& c : cases)
    {
        CelshadraMaterial a = Toon();
        CelshadraMaterial b = Toon();
        // The raw pointers borrow from the two wrappers, which have to outlive the call and the
        // checks. Two materials are passed so that handling only the first would fail.
        Material* materials[] = {a.SourceMaterial().get(), b.SourceMaterial().get()};
        CelshadraMaterial::SetRenderingMode(c.mode, c.passed, materials);
        for (Material* m : materials)
        {
            EXPECT_EQ(m->RenderQueue(), c.queue);
            EXPECT_EQ(m->GetFloat("_ZWrite"), c.zWrite);
            EXPECT_EQ((std::vector<float>{m->GetFloat("_SrcBlend"), m->GetFloat("_DstBlend"),
                                          m->GetFloat("_AlphaSrcBlend"), m->GetFloat("_AlphaDstBlend")}),
                      c.blend);
            EXPECT_EQ(m->GetFloat("_TransparencyMode"), c.transparency);
            EXPECT_EQ(m->GetFloat("_RenderingMode"), static_cast<float>(c.mode));
            EXPECT_EQ(m->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
        }
    }
}

TEST_F(CelshadraMaterialTest, TransparencySwitchLeavesQueueAndDepthWriteAndClearsPremultiply)
{
    CelshadraMaterial toon = Toon();
    Material& material = *toon.SourceMaterial();
    // 2450 differs from both queues that SetRenderingMode assigns, 2000 and 3000, so a
    // transparency switch that also reset the queue would be noticed.
    material.SetRenderQueue(2450);
    material.SetFloat("_ZWrite", 1.0f);
    // Premultiply goes first to turn the keyword on; otherwise the later check that Alpha clears
    // it would pass without proving anything.
    toon.SetTransparencyMode(TransparencyMode::Premultiply);
    EXPECT_TRUE(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    toon.SetTransparencyMode(TransparencyMode::Alpha);
    EXPECT_FALSE(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(material.RenderQueue(), 2450);
    EXPECT_EQ(material.GetFloat("_ZWrite"), 1.0f);
    EXPECT_EQ(toon.GetTransparencyMode(), TransparencyMode::Alpha);
}

TEST_F(CelshadraMaterialTest, TurningTheStencilBackOnRestoresTheLastWrittenValues)
{
    CelshadraMaterial toon = Toon();
    toon.SetStencilReference(5.0f);
    toon.SetStencilCompareOp(CompareFunction::Equal);
    toon.SetStencilPassOp(StencilOp::Replace);
    // Switching off makes the getters report neutral values: reference 0, comparison Disabled,
    // pass operation Keep. The written 5, Equal and Replace must therefore be remembered elsewhere
    // for the switch back on.
    toon.SetUseStencil(false);
    EXPECT_FALSE(toon.GetUseStencil());
    EXPECT_EQ(toon.GetStencilReference(), 0.0f);
    EXPECT_EQ(toon.GetStencilCompareOp(), CompareFunction::Disabled);
    EXPECT_EQ(toon.GetStencilPassOp(), StencilOp::Keep);
    toon.SetUseStencil(true);
    EXPECT_TRUE(toon.GetUseStencil());
    EXPECT_EQ(toon.GetStencilReference(), 5.0f);
    EXPECT_EQ(toon.GetStencilCompareOp(), CompareFunction::Equal);
    EXPECT_EQ(toon.GetStencilPassOp(), StencilOp::Replace);
}

TEST_F(CelshadraMaterialTest, LightRampReadsPackedStepsButWritesTheSeparateOnes)
{
    // Declares the packed vector that Toon() leaves out; its presence decides where the ramp
    // getter takes its steps from.
    json properties = {{"_ColorMapPoints", VectorProperty({0.1f, 0.2f, 0.3f, 0.4f})}};
    CelshadraMaterial packed(std::make_shared<Material>(MakeShader("Ultimate Celshadra/Ramp", properties)));
    CelshadraLightRamp ramp;
    ramp.rampColor1 = {1, 0, 0, 1};
    ramp.rampColor4 = {0, 0, 1, 1};
    ramp.pointValue1 = 0.5f;
    ramp.pointValue4 = 0.9f;
    packed.SetLightRamp(ramp);
    // Colours come back as written, but the steps come from the packed vector: 0.1 and 0.4, not
    // the 0.5 and 0.9 just set. With such a shader, a ramp read after a write is not the ramp that
    // was written.
    const CelshadraLightRamp read = packed.GetLightRamp();
    EXPECT_EQ(read.rampColor1, ramp.rampColor1);
    EXPECT_EQ(read.rampColor4, ramp.rampColor4);
    EXPECT_FLOAT_EQ(read.pointValue1, 0.1f);
    EXPECT_FLOAT_EQ(read.pointValue4, 0.4f);
    // The written step is not lost; it sits in the separate float, which the getter passes over
    // here.
    EXPECT_EQ(packed.SourceMaterial()->GetFloat("_ColorMapPoint01"), 0.5f);

    // Without the packed vector the getter falls back to the separate floats, so here the written
    // 0.9 does come back.
    CelshadraMaterial separate = Toon();
    separate.SetLightRamp(ramp);
    EXPECT_FLOAT_EQ(separate.GetLightRamp().pointValue4, 0.9f);
}

TEST_F(CelshadraMaterialTest, PackedComponentsKeepTheirNeighbours)
{
    CelshadraMaterial toon = Toon();
    // The end distance is the second component of the packed vector, so the setter has to read,
    // change and write back: 1, 2, 3, 4 becomes 1, 9, 3, 4.
    toon.SetLocalFogEnd(9.0f);
    EXPECT_EQ(toon.SourceMaterial()->GetVector(Shader::PropertyToID("_CameraDistSettings")),
              Engine::Vector4(1, 9, 3, 4));
    toon.SetFadeAlpha(1.0f);
    EXPECT_EQ(toon.GetFadeColor(), (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(toon.GetShadowColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // Undeclared properties give each getter its own default: white for the shadow colour and 0
    // for the texture weight, which the toon shader sets to 1.
    EXPECT_EQ(Bare().GetShadowColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Bare().GetMainTextureWeight(), 0.0f);
    // Vertical offsets may be fractional.
    toon.SetMainTextureOffset(0.25f, 0.75f);
    EXPECT_EQ(toon.SourceMaterial()->GetTextureOffset("_BaseMap"), Engine::Vector2(0.25f, 0.75f));
    // A single number scales the dissolve texture on both axes, which is why the raw scale is
    // checked as a pair.
    toon.SetDissolveScale(3.0f);
    EXPECT_EQ(toon.GetDissolveScale(), 3.0f);
    EXPECT_EQ(toon.SourceMaterial()->GetTextureScale("_DissolveMap"), Engine::Vector2(3.0f, 3.0f));
}

TEST_F(CelshadraMaterialTest, RecognisesToonShadersAndClonesIntoAnIndependentMaterial)
{
    CelshadraMaterial toon = Toon();
    EXPECT_TRUE(CelshadraMaterial::IsCelshadraMaterial(toon.SourceMaterial().get()));
    EXPECT_FALSE(CelshadraMaterial::IsCelshadraMaterial(Bare().SourceMaterial().get()));
    // A null pointer is a valid question here and is answered with false.
    EXPECT_FALSE(CelshadraMaterial::IsCelshadraMaterial(nullptr));
    CelshadraMaterial copy = toon.Clone();
    // Writing only to the copy tells a real clone from a second wrapper on the same material,
    // whose colours would still match.
    copy.SetColor({1, 0, 0, 1});
    EXPECT_NE(copy.SourceMaterial(), toon.SourceMaterial());
    EXPECT_NE(toon.GetColor(), copy.GetColor());
    // Building a wrapper around null is allowed; the failure comes as a logic_error once a colour
    // is read.
    EXPECT_THROW(CelshadraMaterial(nullptr).GetColor(), std::logic_error);
}

TEST_F(CelshadraMaterialTest, BlendFactorsListInDisplayOrderWithLabels)
{
    const auto listed = Enums::GetOrderedEnumValues<BlendFactor>();
    // Has to be ASSERT rather than EXPECT, because the optional is dereferenced in the lines after
    // it.
    ASSERT_TRUE(listed.has_value());
    std::vector<std::string> names;
    for (size_t i = 0; i < listed->size(); ++i)
    {
        // The order numbers have to run from 0 without gaps and match the position in the list.
        EXPECT_EQ((*listed)[i].order, static_cast<int>(i));
        names.push_back((*listed)[i].displayName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Zero", "Source Color", "1 - Source Color", "Destination Color",
                                               "1 - Destination Color", "Source Alpha", "1 - Source Alpha",
                                               "Destination Alpha", "1 - Destination Alpha"}));
    EXPECT_EQ(listed->front().value, BlendFactor::One);
    // Two kinds of nothing are kept apart: TransparencyMode gives a list with no entries, while
    // int gives no list at all.
    EXPECT_TRUE(Enums::GetOrderedEnumValues<TransparencyMode>()->empty());
    EXPECT_FALSE(Enums::GetOrderedEnumValues<int>().has_value());
}
