/*
 * Checks the plain records that carry vertex layouts and material settings for the shader
 * collector. Attribute records convert from an engine descriptor and back, layouts made of them
 * are compared and hashed by a shared comparer, and a material description starts from fixed
 * defaults. Equality and hash are tested together because layouts that compare equal must also
 * hash alike.
 */
#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersCollectorRecords.h"

#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace UltimateCelshadra::ShadersCollector;

namespace
{
std::optional<std::string> RecordsTestSources(const std::string&)
{
    return std::string("void main() {}");
}
} // namespace

TEST(ShadersCollectorRecordsTest, AVertexAttributeRecordCarriesTheDescriptorBothWays)
{
    Engine::VertexAttributeDescriptor descriptor;
    descriptor.Attribute = Engine::VertexAttribute::Normal;
    descriptor.Format = Engine::VertexAttributeFormat::Float16;
    descriptor.Dimension = 4;
    descriptor.Stream = 1;
    const SerializableVertexAttribute record = SerializableVertexAttribute::From(descriptor);
    // The record keeps the format as a plain number, 1 for Float16, and ToDescriptor() has to turn
    // it back into the enum.
    EXPECT_EQ(record.format, 1);
    EXPECT_EQ(record.dimension, 4);
    EXPECT_EQ(record.stream, 1);
    EXPECT_EQ(record.ToDescriptor(), descriptor);
    SerializableVertexAttribute other = record;
    EXPECT_EQ(other, record);
    EXPECT_EQ(other.Hash(), record.Hash());
    // Changing one field is enough to break equality.
    other.stream = 0;
    EXPECT_NE(other, record);
}

TEST(ShadersCollectorRecordsTest, LayoutsCompareWholeAndHashFromSeventeenInOrder)
{
    const auto& comparer = SerializableVertexAttributeArrayComparer::Instance;
    const SerializableVertexAttribute position{0, 0, 3, 0}, uv{4, 0, 2, 0};
    const std::vector<SerializableVertexAttribute> a = {position, uv}, same = {position, uv}, swapped = {uv, position},
                                                   shorter = {position}, empty;
    // Holds pointers rather than vectors, so that a missing layout can be told from an empty one.
    struct Case
    {
        const std::vector<SerializableVertexAttribute>* left;
        const std::vector<SerializableVertexAttribute>* right;
        bool equal;
        const char* what;
    };
    // Null equals only null, and it is tried on each side, since a check of just one side would
    // dereference the other. `same` is a separate vector with equal content, so comparing
    // addresses would fail that row.
    const Case cases[] = {
        {&a, &a, true, "the same layout"},           {nullptr, nullptr, true, "two missing layouts"},
        {&a, nullptr, false, "a missing layout"},    {nullptr, &a, false, "a missing layout, the other side"},
        {&a, &same, true, "equal records in order"}, {&a, &swapped, false, "the same records in another order"},
        {&a, &shorter, false, "another length"},     {&empty, &empty, true, "two empty layouts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comparer.Equals(c.left, c.right), c.equal) << c.what;

    EXPECT_EQ(comparer.GetHashCode(nullptr), 0);
    // An empty layout hashes to the seed 17 and a missing one to 0, which keeps the two apart.
    EXPECT_EQ(comparer.GetHashCode(&empty), 17);
    // One record gives 17 * 31 + its hash, that is 527 plus the hash. The sum is done unsigned
    // because it may wrap, and signed overflow would be undefined; the cast then brings it back to
    // the signed result type.
    EXPECT_EQ(comparer.GetHashCode(&shorter), static_cast<int32_t>(17u * 31u + static_cast<uint32_t>(position.Hash())));
    EXPECT_EQ(comparer.GetHashCode(&a), comparer.GetHashCode(&same));
    EXPECT_NE(comparer.GetHashCode(&a), comparer.GetHashCode(&swapped)) << "the order counts";
    // An entry built from a layout exposes one that still compares equal by content.
    const MeshLayoutEntry entry(a);
    EXPECT_TRUE(comparer.Equals(&entry.layout, &a));
}

TEST(ShadersCollectorRecordsTest, ANewMaterialDescriptionHoldsThePipelineDefaultsAndKnowsAMissingMaterial)
{
    // Nothing is assigned before the checks, so they pin the values a caller gets for every field
    // left untouched.
    CustomMaterialDescription description;
    EXPECT_EQ(description.cull, Engine::CullMode::Back);
    EXPECT_EQ(description.renderQueue, 2000);
    EXPECT_TRUE(description.zWrite);
    EXPECT_EQ(description.zTest, Engine::CompareFunction::LessEqual);
    EXPECT_EQ(description.srcBlend, Engine::BlendMode::SrcAlpha);
    EXPECT_EQ(description.dstBlend, Engine::BlendMode::OneMinusSrcAlpha);
    EXPECT_EQ(description.colorMask, Engine::ColorWriteAll);
    EXPECT_EQ(description.stencilComp, Engine::CompareFunction::Disabled);
    EXPECT_EQ(description.stencilPass, Engine::StencilOp::Keep);
    EXPECT_FALSE(description.alphaToMask);
    EXPECT_TRUE(description.IsMaterialNull());

    std::string error;
    // Leaves out "properties" altogether; a pass is enough for the shader to be built.
    const nlohmann::json shaderDescription = {{"passes", {{{"vertex", "t.vert"}, {"fragment", "t.frag"}}}}};
    std::shared_ptr<Engine::Shader> shader =
        Engine::Shader::FromDescription("Records", shaderDescription, &RecordsTestSources, error);
    // Stops the test here on failure, as a material would otherwise be built on a null shader.
    ASSERT_NE(shader, nullptr) << error;
    description.material = std::make_shared<Engine::Material>(shader);
    EXPECT_FALSE(description.IsMaterialNull());
}
