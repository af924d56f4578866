// The merge's byte work on small fixtures: vertex layouts per format, the default and compressed
// merges (missing colour, a row's tint, instance index, unit normals, every index and every tail byte
// written), and single-mesh merges (base vertices, bounds of every sub-mesh, index width by vertex count).
#include "Plugins/VelmoraBatcher/BatcherUtils.h"
#include "Plugins/VelmoraBatcher/Jobs/RawMeshBatchingJob.h"
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/math/Half.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/MeshDataSnapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>

using namespace Velmora::Batcher;
using Engine::Vector3;
using F = VertexAttributeFlags;

namespace
{
// The unit quad that most merge tests start from. Each vertex has its own texture coordinates, so
// mixed-up vertices show, and the third component only counts when uvDimension is 3. Without
// colour the mesh has no colour channel at all, which leaves the merge to fill it.
std::shared_ptr<Engine::Mesh> Quad(bool colour, int uvDimension = 2,
                                   Engine::IndexFormat format = Engine::IndexFormat::UInt16)
{
    auto mesh = std::make_shared<Engine::Mesh>("Quad");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    if (colour)
        mesh->SetColors({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    mesh->SetUVs(0, {{0.1f, 0.2f, 0.3f, 0}, {0.4f, 0.5f, 0.6f, 0}, {0.7f, 0.8f, 0.9f, 0}, {1, 1, 1, 0}}, uvDimension);
    mesh->SetIndexFormat(format);
    const int tri[] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(tri);
    return mesh;
}

// Describes a snapshot as one row of a merge. The row holds raw pointers into the snapshot's
// vertex and index bytes, so the snapshot must outlive it. Transform, element index, start offsets
// and tint are left for the test to set.
BatchElementData RowOf(const Engine::MeshDataSnapshot& s)
{
    BatchElementData row;
    BatcherJobUtils::CreateAttributes(s, false, row.MeshData.availableAttributes, row.MeshData.attributesSize, false);
    row.MeshData.vertexCount = s.VertexCount();
    row.MeshData.indicesCount = s.IndexCount();
    row.MeshData.verticesData = s.GetVertexData(0).data();
    row.MeshData.trianglesData = s.GetIndexData().data();
    row.MeshData.indexFormat = s.GetIndexFormat();
    return row;
}
} // namespace

TEST(MergeJobsTest, AttributeListsFollowFlagOrderInEachFormat)
{
    std::vector<Engine::VertexAttributeDescriptor> list;
    BatcherUtils::CreateAttributes(list, F::Nothing, false);
    EXPECT_TRUE(list.empty());
    // The list is used again for each call and ends with a single entry, so CreateAttributes
    // replaces the contents instead of appending.
    const F flags = F::Position | F::Normal | F::Color | F::TexCoord0_2;
    BatcherUtils::CreateAttributes(list, flags, false);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].Attribute, Engine::VertexAttribute::Color);
    // Full format: position 12, normal 12, colour 4 and two floats of texture coordinates 8,
    // together 36 bytes.
    EXPECT_EQ(BatcherJobUtils::CalculateAttributesSize(list), 36);
    BatcherUtils::CreateAttributes(list, flags, true);
    // Compressed format: position stays at 12 and colour at 4, the normal takes 8 and two halves
    // take 4, together 28 bytes.
    EXPECT_EQ(BatcherJobUtils::CalculateAttributesSize(list), 28);
    BatcherUtils::CreateAttributes(list, F::Position | F::ArrayIndex, true);
    EXPECT_EQ(list.size(), 1u) << "the array index travels in the normal's w";

    // The component count decides what channel 3 means: one component is the array index, two are
    // ordinary texture coordinates. A channel without a flag throws.
    EXPECT_EQ(BatcherUtils::CreateFlagFromAttribute(Engine::VertexAttribute::TexCoord3, 1), F::ArrayIndex);
    EXPECT_EQ(BatcherUtils::CreateFlagFromAttribute(Engine::VertexAttribute::TexCoord3, 2), F::TexCoord3_2);
    EXPECT_THROW(BatcherUtils::CreateFlagFromAttribute(Engine::VertexAttribute::TexCoord5, 2), std::logic_error);
    try
    {
        // Caught by hand because the message is checked too; FAIL covers the case in which nothing
        // is thrown.
        BatcherUtils::CreateAttribute(F::BlendWeight, false);
        FAIL();
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "Attribute BlendWeight, not implemented");
    }
    // Each row is two inputs and the expected result, a truncated quotient of at least 4: 100 / 8
    // gives 12, 10 / 8 gives 1 and is raised to 4, and 40 / 8 gives 5. A zero divisor must give 4
    // as well instead of dividing.
    const int loops[][3] = {{100, 8, 12}, {10, 8, 4}, {10, 0, 4}, {40, 8, 5}};
    for (const auto& c : loops)
        EXPECT_EQ(BatcherUtils::GetInnerLoopCounts(c[0], c[1]), c[2]);
}

TEST(MergeJobsTest, InstancingScanAddsTheExtraAttributesAtTheirCountedFormats)
{
    // Colour stored in the mesh's own floats still counts as four bytes; the extra channel 1 joins.
    const Engine::MeshDataSnapshot s = Engine::MeshDataSnapshot::FromMesh(Quad(true, 3).get());
    // Colour is already in the mesh, so listing it again must not count it twice.
    const std::vector<Engine::VertexAttributeDescriptor> extra{
        {Engine::VertexAttribute::TexCoord1, Engine::VertexAttributeFormat::Float16, 2, 0},
        {Engine::VertexAttribute::Color, Engine::VertexAttributeFormat::Float32, 4, 0}};
    F flags = F::Nothing;
    // A value no layout can have, so the result must have been written.
    int size = -1;
    BatcherJobUtils::CreateAttributesWithInstancing(s, extra, flags, size);
    EXPECT_EQ(flags, F::Position | F::Normal | F::Color | F::TexCoord0_3 | F::TexCoord1_2);
    // Position 12, normal 12, colour 4, three floats for channel 0 and 8 for channel 1: its two
    // components count as floats although the descriptor says Float16.
    EXPECT_EQ(size, 12 + 12 + 4 + 12 + 8);
    // The outputs are passed in again with their old values. Dropping from 48 to 40 shows that
    // they are overwritten and not added to.
    BatcherJobUtils::CreateAttributesWithInstancing(s, {}, flags, size);
    EXPECT_EQ(flags, F::Position | F::Normal | F::Color | F::TexCoord0_3);
    EXPECT_EQ(size, 40);
}

TEST(MergeJobsTest, GeometryConversionsRoundTripAndTolerancesAreStrict)
{
    // Centre and extents become the corners: (1, 2, 3) minus (0.5, 1, 2) gives (0.5, 1, 1), and
    // plus gives (1.5, 3, 5).
    const Engine::Bounds box{{1, 2, 3}, {0.5f, 1, 2}};
    const std::array<Vector3, 2> corners = BatcherJobUtils::ToNativeMatrix(box);
    EXPECT_EQ(corners[0], Vector3(0.5f, 1, 1));
    EXPECT_EQ(corners[1], Vector3(1.5f, 3, 5));
    EXPECT_EQ(BatcherJobUtils::FromNativeMatrix(corners), box);

    Engine::Matrix4x4 m(0.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = static_cast<float>(c * 4 + r);
    const Engine::Matrix4x4 copy = BatcherJobUtils::FastFromMatrixToFloat4X4(m);
    EXPECT_EQ(copy, m);
    // Each cell holds its own number, so a transposed copy would show: column 1, row 2 is 1 * 4 +
    // 2 = 6, while the mirrored cell holds 9.
    EXPECT_EQ(copy[1][2], 6.0f) << "column by column";

    // The difference must be smaller than the tolerance, not equal to it. With a tolerance of zero
    // even equal values therefore do not match.
    EXPECT_FALSE(BatcherJobUtils::Approximately(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(BatcherJobUtils::Approximately(2.0f, 2.0f, 0.0f));
    EXPECT_TRUE(BatcherJobUtils::Approximately(1.0f, 1.4f, 0.5f));
    EXPECT_TRUE(BatcherJobUtils::Approximately(Vector3(1, 2, 3), Vector3(1.1f, 2, 2.9f), 0.2f));
    // Components are judged one by one: a single difference of 0.3 is enough to fail, although x
    // and y are equal.
    EXPECT_FALSE(BatcherJobUtils::Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.3f), 0.2f));
    EXPECT_FALSE(BatcherJobUtils::Approximately(Engine::Vector2(1, 2), Engine::Vector2(1, 2.2f), 0.2f));
    EXPECT_TRUE(BatcherJobUtils::Approximately(Engine::Vector2(1, 2), Engine::Vector2(1.1f, 2), 0.2f));
}

TEST(MergeJobsTest, DefaultMergeFillsColourWritesInstanceIndexAndUnitNormals)
{
    auto plain = Quad(false);
    const Engine::MeshDataSnapshot s = Engine::MeshDataSnapshot::FromMesh(plain.get());
    BatchElementData row = RowOf(s);
    // The uneven scale changes a normal's length, here above all along z, where the factor is 0.5
    // and the quad's normals point. The merge has to bring them back to unit length.
    row.transform = glm::scale(glm::rotate(Engine::Matrix4x4(1.0f), 0.7f, Vector3(0, 1, 0)), Vector3(3, 1, 0.5f));
    row.elementIndex = 5;
    // The row starts at vertex 2 of 6 and index 3 of 9. What lies before belongs to other rows and
    // must keep its fill pattern.
    row.verticesStart = 2;
    row.indicesStart = 3;

    BatchData batch;
    batch.availableAttributes = F::Position | F::Normal | F::Color | F::TexCoord0_2 | F::Instancing;
    std::vector<Engine::VertexAttributeDescriptor> layout;
    BatcherUtils::CreateAttributes(layout, batch.availableAttributes, false);
    batch.attributeByteSize = BatcherJobUtils::CalculateAttributesSize(layout);
    // Position and normal take 24 bytes, colour 4, texture coordinates 8 and the instance index 4.
    // This puts the normal at 12, colour at 24, texture coordinates at 28 and the index at 36, the
    // offsets read below.
    ASSERT_EQ(batch.attributeByteSize, 24 + 4 + 8 + 4);
    batch.useInstancing = true;
    std::vector<std::byte> vertices(6 * 40, std::byte{0xee});
    std::vector<uint16_t> indices(9, 0xeeee);
    batch.verticesArray = vertices.data();
    batch.trianglesArray = reinterpret_cast<std::byte*>(indices.data());

    // The job only holds spans over the batch and the row, so both must stay alive and in place
    // until Execute returns.
    const RawMeshBatchingJob job{std::span<const BatchData>(&batch, 1), std::span<const BatchElementData>(&row, 1)};
    job.Execute(0);
    for (int v = 2; v < 6; ++v)
    {
        const std::byte* at = vertices.data() + v * 40;
        Vector3 n;
        std::memcpy(&n, at + 12, 12);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // Starts at 1 so that the expected zero has to come from the merged bytes. A mesh without
        // colour and without a tint gets all four channels as 0.
        uint32_t colour = 1;
        std::memcpy(&colour, at + 24, 4);
        EXPECT_EQ(colour, 0u);
        float u = 0;
        float instance = 0;
        std::memcpy(&u, at + 28, 4);
        std::memcpy(&instance, at + 36, 4);
        EXPECT_EQ(u, plain->GetUVs(0)[static_cast<size_t>(v - 2)].x);
        // The elementIndex of the row, stored as a float in every one of its vertices.
        EXPECT_EQ(instance, 5.0f);
    }
    EXPECT_EQ(std::to_integer<int>(vertices[0]), 0xee) << "rows before this one stay untouched";
    // Indices are moved by the row's first vertex: 0, 1, 2, 0, 2, 3 plus 2 gives 2, 3, 4, 2, 4, 5.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0xeeee, 0xeeee, 0xeeee, 2, 3, 4, 2, 4, 5}));
}

TEST(MergeJobsTest, RowTintBecomesOrScalesTheMergedColourInBothFormats)
{
    auto plain = Quad(false);
    auto coloured = Quad(false);
    coloured->SetColors({{0.6f, 1, 0.2f, 1}, {0.6f, 1, 0.2f, 1}, {0.6f, 1, 0.2f, 1}, {0.6f, 1, 0.2f, 1}});
    const Engine::MeshDataSnapshot plainData = Engine::MeshDataSnapshot::FromMesh(plain.get());
    const Engine::MeshDataSnapshot colouredData = Engine::MeshDataSnapshot::FromMesh(coloured.get());
    const Engine::Color tint(0.4f, 0.22f, 1.0f, 1.0f);
    struct Case
    {
        const Engine::MeshDataSnapshot* mesh;
        bool tinted;
        std::array<int, 4> colour;
    };
    // Expected bytes: a mesh without colour takes the tint itself, 0.4 * 255 = 102 and 0.22 * 255
    // = 56. A coloured mesh is multiplied by it, so red is 0.6 * 0.4 * 255 = 61, while its blue of
    // 0.2 stays at 51 because the tint's blue is 1.
    const Case cases[] = {
        {&plainData, false, {0, 0, 0, 0}},
        {&plainData, true, {102, 56, 255, 255}},
        {&colouredData, false, {153, 255, 51, 255}},
        {&colouredData, true, {61, 56, 51, 255}},
    };
    for (bool compressed : {false, true})
        for (const Case& c : cases)
        {
            BatchElementData row = RowOf(*c.mesh);
            row.MeshData.hasTint = c.tinted;
            // Set in the untinted cases too, so these prove that hasTint decides and the tint
            // value alone has no effect.
            row.MeshData.tint = tint;
            BatchData batch;
            batch.availableAttributes = F::Position | F::Normal | F::Color | F::TexCoord0_2;
            std::vector<Engine::VertexAttributeDescriptor> layout;
            BatcherUtils::CreateAttributes(layout, batch.availableAttributes, compressed);
            batch.attributeByteSize = BatcherJobUtils::CalculateAttributesSize(layout);
            // The fill value matches none of the expected colours, so a channel the merge skipped
            // would fail.
            std::vector<std::byte> vertices(static_cast<size_t>(4 * batch.attributeByteSize), std::byte{0xee});
            std::vector<uint16_t> indices(6);
            batch.verticesArray = vertices.data();
            batch.trianglesArray = reinterpret_cast<std::byte*>(indices.data());
            const std::span<const BatchData> batches(&batch, 1);
            const std::span<const BatchElementData> rows(&row, 1);
            if (compressed)
                RawCompressedMeshBatchingJob{batches, rows}.Execute(0);
            else
                RawMeshBatchingJob{batches, rows}.Execute(0);
            // Colour follows position and normal: 12 + 12 = 24 in the full format, 12 + 8 = 20 in
            // the compressed one.
            const size_t colourAt = compressed ? 20 : 24;
            for (int v = 0; v < 4; ++v)
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(std::to_integer<int>(vertices[static_cast<size_t>(v * batch.attributeByteSize) +
                                                            colourAt + static_cast<size_t>(k)]),
                              c.colour[static_cast<size_t>(k)])
                        << (compressed ? "compressed" : "full") << (c.tinted ? " tinted" : " untinted")
                        << (c.mesh == &colouredData ? " coloured" : " plain") << " vertex " << v << " channel " << k;
        }
}

TEST(MergeJobsTest, ShortIndexListsAndTailsAreWrittenInFull)
{
    // A 16-bit element of 7 indices into a 32-bit mesh: every reserved index is written.
    const uint16_t source[7] = {0, 1, 2, 2, 1, 3, 3};
    BatchElementData row;
    // Seven is no multiple of two or four, so a copy that works in blocks has a remainder to
    // finish.
    row.MeshData.indicesCount = 7;
    row.MeshData.trianglesData = reinterpret_cast<const std::byte*>(source);
    row.MeshData.indexFormat = Engine::IndexFormat::UInt16;
    // Leaves the first slot to an earlier row. It must keep its pattern while the seven after it
    // are all filled.
    row.indicesStart = 1;
    BatchData batch;
    batch.indicesFormat = Engine::IndexFormat::UInt32;
    std::vector<uint32_t> indices(8, 0xdeadbeef);
    batch.trianglesArray = reinterpret_cast<std::byte*>(indices.data());
    const RawMeshBatchingJob job{std::span<const BatchData>(&batch, 1), std::span<const BatchElementData>(&row, 1)};
    job.Execute(0);
    EXPECT_EQ(indices, (std::vector<uint32_t>{0xdeadbeef, 0, 1, 2, 2, 1, 3, 3}));

    // Three-component texture coordinates in the compressed format: all three become halves.
    auto quad = Quad(true, 3);
    auto result = std::make_shared<Engine::Mesh>("Merged");
    const std::shared_ptr<Engine::Mesh> meshes[] = {quad};
    const Engine::Matrix4x4 matrices[] = {Engine::Matrix4x4(1.0f)};
    VMBatcher::SingleBatchConfig config;
    // This option selects the compressed format, which is what turns the texture coordinates into
    // halves.
    config.batchSimplifiedMesh = true;
    VMBatcher::CreateSingleMeshBatch(meshes, matrices, Engine::Matrix4x4(1.0f), 1, *result, config);
    ASSERT_EQ(result->VertexCount(), 4);
    ASSERT_EQ(result->UVDimension(0), 3);
    const Engine::Vector4 uv = result->GetUVs4(0)[1];
    // A half cannot hold 0.4 exactly, so the expected value takes the same round trip. Coordinates
    // kept as full floats would not be equal to it.
    EXPECT_EQ(uv.x, Engine::Half::ToFloat(Engine::Half::FromFloat(0.4f)));
    EXPECT_EQ(uv.z, Engine::Half::ToFloat(Engine::Half::FromFloat(0.6f)));
    EXPECT_EQ(result->GetColors()[0].r, 1.0f);
}

TEST(MergeJobsTest, SingleMergeAppliesBaseVerticesAndBoundsOfEverySubMesh)
{
    // Two sub-meshes over separate vertex ranges, the second one addressed through its base vertex.
    auto mesh = std::make_shared<Engine::Mesh>("Two");
    // The second triangle is the only geometry beyond x = 1 or off the plane z = 0, so the bounds
    // checked below depend on it.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 3}});
    mesh->SetNormals(std::vector<Vector3>(6, Vector3(0, 0, -1)));
    mesh->SetSubMeshCount(2);
    const int tri[] = {0, 1, 2};
    mesh->SetTriangles(tri, 0);
    // The last argument is the base vertex: the stored indices 0, 1, 2 address vertices 3, 4, 5.
    mesh->SetTriangles(tri, 1, true, 3);
    mesh->RecalculateBounds();
    auto other = Quad(false);
    auto result = std::make_shared<Engine::Mesh>("Merged");
    const std::shared_ptr<Engine::Mesh> meshes[] = {other, mesh, other, other, other};
    const Engine::Matrix4x4 matrices[] = {Engine::Matrix4x4(1.0f),
                                          glm::translate(Engine::Matrix4x4(1.0f), Vector3(0, 10, 0)),
                                          Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f)};
    VMBatcher::CreateSingleMeshBatch(meshes, matrices, Engine::Matrix4x4(1.0f), 2, *result,
                                     VMBatcher::SingleBatchConfig::Default());
    ASSERT_EQ(result->VertexCount(), 10) << "batch size 2 merges the first two";
    const std::vector<int> merged = result->GetTriangles(0);
    ASSERT_EQ(merged.size(), 12u);
    // The quad's four vertices come first, so the first triangle becomes 4, 5, 6. The second also
    // gets its base vertex, 0 + 3 + 4 = 7, which gives 7, 8, 9. A merge that ignored the base
    // would repeat 4, 5, 6.
    EXPECT_EQ(std::vector<int>(merged.begin() + 6, merged.end()), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    // Vertex 5 of the second mesh lands at 4 + 5 = 9 and is moved by its own matrix: (5, 1, 3)
    // plus 10 in y.
    EXPECT_EQ(result->GetVertices()[9], Vector3(5, 11, 3));
    EXPECT_NEAR(result->GetBounds().Max().x, 6.0f, 1e-5f);
    EXPECT_NEAR(result->GetBounds().Max().z, 3.0f, 1e-5f);
    EXPECT_EQ(result->GetIndexFormat(), Engine::IndexFormat::UInt16);

    VMBatcher::SingleBatchConfig bad;
    // Set on its own, this option is refused with an exception and not ignored.
    bad.compressAllAttributes = true;
    EXPECT_THROW(VMBatcher::CreateSingleMeshBatch(meshes, matrices, Engine::Matrix4x4(1.0f), 1, *result, bad),
                 std::invalid_argument);
    auto empty = std::make_shared<Engine::Mesh>("Empty");
    const std::shared_ptr<Engine::Mesh> withEmpty[] = {other, empty};
    VMBatcher::CreateSingleMeshBatch(withEmpty, matrices, Engine::Matrix4x4(1.0f), 2, *result,
                                     VMBatcher::SingleBatchConfig::Default());
    // One empty source calls off the whole merge, even though the quad beside it is valid. The ten
    // vertices are still those of the first merge, so the refused configuration above did not
    // touch the result either.
    EXPECT_EQ(result->VertexCount(), 10) << "an empty source leaves the result as it was";
}

TEST(MergeJobsTest, SingleMergeChoosesTheIndexWidthByVertexCount)
{
    // Many vertices, few indices: 16-bit indices would wrap.
    auto big = std::make_shared<Engine::Mesh>("Big");
    // 70000 vertices are more than 16 bits can address, while three indices look harmless.
    // Choosing the width by the number of indices would turn 69999 into 69999 - 65536 = 4463.
    std::vector<Vector3> points(70000, Vector3(0));
    points[69999] = Vector3(1, 1, 1);
    big->SetVertices(points);
    big->SetNormals(std::vector<Vector3>(70000, Vector3(0, 1, 0)));
    big->SetIndexFormat(Engine::IndexFormat::UInt32);
    const int tri[] = {0, 1, 69999};
    big->SetTriangles(tri);
    auto result = std::make_shared<Engine::Mesh>("Merged");
    const std::shared_ptr<Engine::Mesh> meshes[] = {big};
    const Engine::Matrix4x4 matrices[] = {Engine::Matrix4x4(1.0f)};
    VMBatcher::CreateSingleMeshBatch(meshes, matrices, Engine::Matrix4x4(1.0f), 1, *result,
                                     VMBatcher::SingleBatchConfig::Default());
    EXPECT_EQ(result->GetIndexFormat(), Engine::IndexFormat::UInt32);
    EXPECT_EQ(result->GetTriangles(0), (std::vector<int>{0, 1, 69999}));
}

TEST(MergeJobsTest, ElementWithoutTheMergedTangentKeepsItsOwnAttributes)
{
    auto withTangents = Quad(false);
    // Only this quad has tangents, so the merged layout has a channel that the second source
    // lacks. Offsets in that source therefore differ from those in the merged vertex, and each
    // element has to be read by its own layout.
    withTangents->RecalculateTangents();
    auto without = Quad(false);
    auto result = std::make_shared<Engine::Mesh>("Merged");
    const std::shared_ptr<Engine::Mesh> meshes[] = {withTangents, without};
    const Engine::Matrix4x4 matrices[] = {Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f)};
    VMBatcher::CreateSingleMeshBatch(meshes, matrices, Engine::Matrix4x4(1.0f), 2, *result,
                                     VMBatcher::SingleBatchConfig::Default());
    ASSERT_EQ(result->VertexCount(), 8);
    ASSERT_EQ(result->GetTangents().size(), 8u);
    for (int v = 0; v < 4; ++v)
    {
        // The second quad's own texture coordinates, not bytes of its neighbour, and a default tangent.
        EXPECT_EQ(result->GetUVs(0)[static_cast<size_t>(4 + v)], without->GetUVs(0)[static_cast<size_t>(v)]) << v;
        // The second quad starts at merged vertex 4. Having no tangent to transform, it gets (1,
        // 0, 0, 1) on every vertex.
        EXPECT_EQ(result->GetTangents()[static_cast<size_t>(4 + v)], Engine::Vector4(1, 0, 0, 1)) << v;
        EXPECT_EQ(result->GetUVs(0)[static_cast<size_t>(v)], withTangents->GetUVs(0)[static_cast<size_t>(v)]) << v;
    }
}
