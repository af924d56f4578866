// Mesh data in interleaved form: a snapshot lays a mesh out as documented, and writable data in any
// layout (half floats, normalised bytes, 16- and 32-bit indices) lands in a mesh's streams; layouts and
// indices a mesh cannot hold are refused and leave the mesh as it was.
#include "engine/render/assets/WritableMeshData.h"
#include "engine/render/assets/MeshDataSnapshot.h"
#include "engine/render/assets/PrimitiveMeshes.h"

#include "engine/math/Half.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace
{
// Builds the sample mesh with four kinds of vertex data, so a snapshot of it has four attributes.
// Each vertex has its own colour, which lets a test tell which vertex it is reading.
std::shared_ptr<Mesh> Triangle()
{
    auto owned = std::make_shared<Mesh>("Triangle");
    Mesh& mesh = *owned;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh.SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    mesh.SetUVs(0, std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}});
    const int tri[] = {0, 1, 2};
    mesh.SetTriangles(tri);
    return owned;
}
} // namespace

TEST(WritableMeshDataTest, SnapshotInterleavesStreamZeroInAttributeOrder)
{
    auto owned = Triangle();
    Mesh& mesh = *owned;
    MeshDataSnapshot s = MeshDataSnapshot::FromMesh(&mesh);
    ASSERT_TRUE(s.IsValid());
    ASSERT_EQ(s.GetAttributes().size(), 4u);
    // Position takes three floats (12), normal three floats (12), colour four bytes (4) and the UV
    // two floats (8). That makes 36 bytes, so vertex 1 starts at byte 36.
    EXPECT_EQ(s.VertexBufferStride(0), 12 + 12 + 4 + 8);
    const std::byte* v1 = s.GetVertexData(0).data() + s.VertexBufferStride(0);
    float x = 0;
    std::memcpy(&x, v1, 4);
    EXPECT_EQ(x, 1.0f);
    // Colour follows the 24 bytes of position and normal, and its second byte is green.
    EXPECT_EQ(std::to_integer<int>(v1[24 + 1]), 255) << "green of vertex 1 as UNorm8";
    float u = 0;
    // The UV starts at 12 + 12 + 4 = 28. Copying the bytes out avoids reading a float through a
    // byte pointer.
    std::memcpy(&u, v1 + 28, 4);
    EXPECT_EQ(u, 1.0f);
    EXPECT_EQ(s.GetIndexFormat(), IndexFormat::UInt16);
    EXPECT_EQ(s.IndexCount(), 3);
    EXPECT_FALSE(MeshDataSnapshot::FromMesh(nullptr).IsValid());
}

TEST(WritableMeshDataTest, AppliesHalfAndNormalisedFormatsToTheMesh)
{
    WritableMeshData data;
    const VertexAttributeDescriptor layout[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0},
        {VertexAttribute::Normal, VertexAttributeFormat::Float16, 4, 0},
        {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4, 0},
        {VertexAttribute::TexCoord0, VertexAttributeFormat::Float16, 2, 0},
    };
    data.SetVertexBufferParams(3, layout);
    // The half-float normal has four components and takes 8 bytes, which gives a stride of 28. The
    // loop below uses that number directly, so the two must change together.
    ASSERT_EQ(data.VertexBufferStride(0), 12 + 8 + 4 + 4);
    for (int v = 0; v < 3; ++v)
    {
        std::byte* at = data.GetVertexData() + v * 28;
        const float p[3] = {static_cast<float>(v), 2, 3};
        std::memcpy(at, p, 12);
        // The fourth component has no place in a mesh normal. The 7 must be dropped, and the
        // normal reads back as (0, 1, 0).
        const uint16_t n[4] = {Half::FromFloat(0), Half::FromFloat(1), Half::FromFloat(0), Half::FromFloat(7)};
        std::memcpy(at + 12, n, 8);
        // Blue is 51, and 51 / 255 = 0.2 is the value expected from the mesh.
        const uint8_t c[4] = {255, 0, 51, 255};
        std::memcpy(at + 20, c, 4);
        const uint16_t uv[2] = {Half::FromFloat(0.25f), Half::FromFloat(0.5f)};
        std::memcpy(at + 24, uv, 4);
    }
    // Three vertices would fit 16-bit indices, so this also shows that the mesh takes over the
    // index format of the data.
    data.SetIndexBufferParams(3, IndexFormat::UInt32);
    const uint32_t indices[3] = {2, 1, 0};
    std::memcpy(data.GetIndexData(), indices, sizeof(indices));
    SubMeshDescriptor sub;
    sub.IndexCount = 3;
    data.SetSubMesh(0, sub);

    Mesh mesh("Target");
    std::string error;
    ASSERT_TRUE(data.ApplyToMesh(mesh, &error)) << error;
    ASSERT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.GetVertices()[2], Vector3(2, 2, 3));
    EXPECT_EQ(mesh.GetNormals()[0], Vector3(0, 1, 0));
    EXPECT_NEAR(mesh.GetColors()[1].b, 0.2f, 1e-6f);
    EXPECT_EQ(mesh.GetUVs(0)[1], Vector2(0.25f, 0.5f));
    EXPECT_EQ(mesh.GetIndexFormat(), IndexFormat::UInt32);
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(mesh.GetName(), "Target");
}

TEST(WritableMeshDataTest, RefusesWhatAMeshCannotHoldAndKeepsTheMesh)
{
    auto owned = Triangle();
    Mesh& mesh = *owned;
    const VertexAttributeDescriptor twice[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0},
        {VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0},
        {VertexAttribute::Normal, VertexAttributeFormat::Float16, 4, 0},
    };
    const VertexAttributeDescriptor plain[] = {{VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0}};
    struct Case
    {
        std::span<const VertexAttributeDescriptor> layout;
        uint16_t index;
    };
    // Each case has one fault only: the first names the normal twice but has a valid index, the
    // second has a good layout but index 7 with just three vertices.
    const Case cases[] = {{twice, 0}, {plain, 7}};
    for (const Case& c : cases)
    {
        WritableMeshData data;
        data.SetVertexBufferParams(3, c.layout);
        data.SetIndexBufferParams(3, IndexFormat::UInt16);
        std::memcpy(data.GetIndexData(), &c.index, 2);
        SubMeshDescriptor sub;
        sub.IndexCount = 3;
        data.SetSubMesh(0, sub);
        std::string error;
        EXPECT_FALSE(data.ApplyToMesh(mesh, &error));
        EXPECT_FALSE(error.empty());
        // Neither layout has a colour, so a partly applied layout would show up here. Both cases
        // share one mesh, so the second also relies on the first having changed nothing.
        EXPECT_EQ(mesh.GetColors().size(), 3u) << "the mesh is unchanged";
    }
}
