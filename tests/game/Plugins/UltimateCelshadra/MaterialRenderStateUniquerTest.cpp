/*
 * Checks how materials are reduced to a key of their render state, and how that key is used to
 * drop duplicates or to group. Each test builds materials on in-memory shaders, changes one or two
 * properties and compares keys or resulting lists. Equal keys mean interchangeable materials, so
 * each check shows what does or does not enter the key.
 */
#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/MaterialRenderStateUniquer.h"

#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Engine::Material;
using Engine::Shader;

namespace
{

std::optional<std::string> UniquerTestSources(const std::string&)
{
    return std::string("void main() {}");
}

std::shared_ptr<Shader> UniquerShader(const std::string& name, const nlohmann::json& properties)
{
    const nlohmann::json description = {{"properties", properties},
                                        {"passes", {{{"vertex", "t.vert"}, {"fragment", "t.frag"}}}}};
    std::string error;
    return Shader::FromDescription(name, description, &UniquerTestSources, error);
}

// Declares only four state properties, all at 0; the rest of the key has to come from defaults.
nlohmann::json StencilProperties()
{
    nlohmann::json properties;
    for (const char* name : {"_Cull", "_ZTest", "_StencilPass", "_StencilComp"})
        properties[name] = {{"type", "Float"}, {"value", 0}};
    return properties;
}

} // namespace

TEST(MaterialRenderStateUniquerTest, KeepsTheFirstMaterialOfEachStateInOrder)
{
    auto shader = UniquerShader("Ultimate Celshadra/Toon", StencilProperties());
    Material a(shader, "A"), b(shader, "B"), c(shader, "C");
    b.SetFloat("_Cull", 1.0f);
    // The null entry is skipped. C has the same state as A and is dropped, while B stays because
    // of its changed cull value.
    const auto unique = MaterialRenderStateUniquer::UniqueByRenderState({&a, nullptr, &b, &c});
    EXPECT_EQ(unique, (std::vector<Material*>{&a, &b}));
    const auto groups = MaterialRenderStateUniquer::GroupByRenderState({&a, &b, &c});
    // Grouping keeps the duplicates that the unique list drops, in input order.
    EXPECT_EQ(groups.at(MaterialRenderStateUniquer::BuildKey(a)), (std::vector<Material*>{&a, &c}));
}

TEST(MaterialRenderStateUniquerTest, StencilPassOperationsKeepMaterialsApart)
{
    auto shader = UniquerShader("Ultimate Celshadra/Toon", StencilProperties());
    Material keep(shader), replace(shader);
    replace.SetFloat("_StencilPass", 2.0f);
    EXPECT_EQ(MaterialRenderStateUniquer::BuildKey(replace).stencilPass, 2);
    EXPECT_EQ(MaterialRenderStateUniquer::UniqueByRenderState({&keep, &replace}).size(), 2u);
}

TEST(MaterialRenderStateUniquerTest, ReadsTruncatedValuesWithDefaultsForMissingProperties)
{
    auto toon = UniquerShader("Ultimate Celshadra/Toon", StencilProperties());
    auto other = UniquerShader("Other", StencilProperties());
    Material a(toon), b(other);
    // 3.7 and 3.2 both truncate to 3, so the two keys can match; rounding would give 4 and 3.
    a.SetFloat("_ZTest", 3.7f);
    b.SetFloat("_ZTest", 3.2f);
    const auto key = MaterialRenderStateUniquer::BuildKey(a);
    EXPECT_EQ(key.ztest, 3);
    // Neither property is declared, so the defaults 15 and 255 are used instead of 0.
    EXPECT_EQ(key.colorMask, 15);
    EXPECT_EQ(key.stencilRead, 255);
    // With no keyword enabled the hash is this fixed non-zero value.
    EXPECT_EQ(key.keywordsHash, 2166136261u);
    // Shaders are left out by default; with them in, the two differ.
    EXPECT_EQ(key, MaterialRenderStateUniquer::BuildKey(b));
    MaterialRenderStateUniquer::Options withShader;
    withShader.IncludeShader = true;
    EXPECT_NE(MaterialRenderStateUniquer::BuildKey(a, withShader), MaterialRenderStateUniquer::BuildKey(b, withShader));
    // Every other field still matches, so the keyword alone has to separate the keys.
    a.EnableKeyword("CELSHADRA_USE_FRESNEL");
    EXPECT_NE(MaterialRenderStateUniquer::BuildKey(a), MaterialRenderStateUniquer::BuildKey(b));
}
