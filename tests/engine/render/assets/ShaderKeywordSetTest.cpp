// Keyword sets as ids: equal sets share an id whatever the order, materials and the world keep
// theirs current, and a lookup by ids finds the variant a lookup by names does.
#include "engine/render/RenderFixture.h"

#include "engine/render/assets/ShaderKeywordSet.h"

#include <string>
#include <vector>

using namespace Engine;

using Keywords = std::vector<std::string>;

TEST(ShaderKeywordSetTest, SetsAreNamedByTheirKeywordsAlone)
{
    struct Case
    {
        Keywords A;
        Keywords B;
        bool Same;
    };
    // Order and repeats do not matter, but case does. "AB" against "A" and "B" would wrongly match
    // if an id came from the names simply joined together.
    const Case cases[] = {
        {{}, {}, true},
        {{"_EMISSION"}, {"_EMISSION"}, true},
        {{"B", "A"}, {"A", "B"}, true},
        {{"A", "A", "B"}, {"B", "A"}, true},
        {{"A"}, {"A", "B"}, false},
        {{"A"}, {"a"}, false},
        {{"AB"}, {"A", "B"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShaderKeywordSet::Id(c.A) == ShaderKeywordSet::Id(c.B), c.Same)
            << testing::PrintToString(c.A) << " vs " << testing::PrintToString(c.B);
    EXPECT_EQ(ShaderKeywordSet::Id({}), ShaderKeywordSet::EmptyId);
    // The way back from an id gives the names sorted and without repeats.
    EXPECT_EQ(ShaderKeywordSet::Keywords(ShaderKeywordSet::Id({"Z", "X", "Z"})), (Keywords{"X", "Z"}));
    // Ids that name no set, negative or far too large, give an empty list and not an out-of-range
    // access.
    EXPECT_TRUE(ShaderKeywordSet::Keywords(-1).empty());
    EXPECT_TRUE(ShaderKeywordSet::Keywords(1 << 30).empty());
}

TEST(ShaderKeywordSetTest, MaterialsAndTheWorldKeepTheIdOfTheirKeywords)
{
    Material material(nullptr);
    EXPECT_EQ(material.KeywordSetId(), ShaderKeywordSet::EmptyId);
    // Enabled in reverse order on purpose: the id must match that of {"A", "B"}.
    material.EnableKeyword("B");
    material.EnableKeyword("A");
    EXPECT_EQ(material.KeywordSetId(), ShaderKeywordSet::Id({"A", "B"}));
    material.DisableKeyword("B");
    EXPECT_EQ(material.KeywordSetId(), ShaderKeywordSet::Id({"A"}));
    material.SetKeyword("C", true);
    // Replaces the whole list, so A and C are gone afterwards, and the repeated D counts once.
    material.SetShaderKeywords({"D", "D"});
    EXPECT_EQ(material.KeywordSetId(), ShaderKeywordSet::Id({"D"}));
    Material copy(material);
    EXPECT_EQ(copy.KeywordSetId(), material.KeywordSetId());
    Material other(nullptr);
    other.CopyPropertiesFrom(material);
    EXPECT_EQ(other.KeywordSetId(), material.KeywordSetId());

    // Declared before the runtime, which gets its address, so that it is destroyed after it.
    ManualClock clock;
    Runtime runtime(RuntimeOptions{}, &clock);
    RenderWorld& world = RenderWorld::Of(runtime);
    world.EnableGlobalKeyword("FOG");
    // Enabling is not counted: one disable below undoes both calls.
    world.EnableGlobalKeyword("FOG");
    EXPECT_EQ(world.GlobalKeywordSetId(), ShaderKeywordSet::Id({"FOG"}));
    world.DisableGlobalKeyword("FOG");
    EXPECT_EQ(world.GlobalKeywordSetId(), ShaderKeywordSet::EmptyId);
}

class ShaderVariantLookupTest : public RenderTesting::RenderFixture
{
};

TEST_F(ShaderVariantLookupTest, LookupByIdsFindsTheVariantTheNamesSelect)
{
    const char* vertex =
        "layout(location = 0) in vec3 a_Position;\nvoid main() { gl_Position = vec4(a_Position, 1.0); }\n";
    const char* fragment = "out vec4 o_Color;\nvoid main() { o_Color = vec4(1.0); }\n";
    // Only A and B are declared, so other keywords in the cases must not select a variant of their
    // own.
    auto shader = Shader::FromSource("Variants", vertex, fragment, {}, {"A", "B"});
    struct Case
    {
        Keywords Material;
        Keywords Global;
        bool Instanced;
        Keywords Named; // the same variant asked for by name
    };
    // Material and global keywords are joined, undeclared names are dropped, and instancing adds
    // INSTANCING_ON. So {"A"} with global {"B"} selects the same variant as {"A", "B"} by name.
    const Case cases[] = {
        {{}, {}, false, {}},
        {{"B", "A"}, {}, false, {"A", "B"}},
        {{"A"}, {"B"}, false, {"A", "B"}},
        {{"A", "UNDECLARED"}, {}, false, {"A"}},
        {{}, {"UNDECLARED"}, true, {"INSTANCING_ON"}},
        {{"B"}, {}, true, {"B", "INSTANCING_ON"}},
    };
    for (const Case& c : cases)
    {
        ShaderProgram* byIds =
            shader->GetProgram(0, ShaderKeywordSet::Id(c.Material), ShaderKeywordSet::Id(c.Global), c.Instanced);
        ASSERT_NE(byIds, nullptr);
        // Compares pointers: both ways of asking must give the very same program, not just an
        // equal one.
        EXPECT_EQ(byIds, shader->GetProgram(0, c.Named)) << testing::PrintToString(c.Named);
        // Asking again with the same ids must return the same program.
        EXPECT_EQ(byIds,
                  shader->GetProgram(0, ShaderKeywordSet::Id(c.Material), ShaderKeywordSet::Id(c.Global), c.Instanced));
    }
    // Without this check the loop would also pass if every lookup returned one and the same
    // program.
    EXPECT_NE(shader->GetProgram(0, ShaderKeywordSet::Id({"A"}), 0, false), shader->GetProgram(0, 0, 0, false));
    EXPECT_EQ(shader->GetProgram(1, 0, 0, false), nullptr) << "no such pass";
}
