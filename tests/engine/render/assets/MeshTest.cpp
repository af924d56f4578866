/*
 * Checks meshes from their CPU-side data up to the index buffer on the GPU. The MeshTest cases
 * build meshes by hand or through PrimitiveMeshes and cover winding, sub-meshes, refused input,
 * cloning, coarser forms for small screen sizes and the span setters. Vertices are set first in
 * each hand-built mesh, because indices and the other streams are checked against their count.
 * MeshUploadTest adds the render fixture, since reading indices back needs a graphics context.
 */
#include "engine/render/assets/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Engine;

TEST(MeshTest, PrimitivesHaveTheirSizesAndOutwardFacingTriangles)
{
    struct Case
    {
        PrimitiveType Type;
        Vector3 Size;
    };
    // Sizes are full extents, not halves; the plane is flat in Y and the quad in Z, so those
    // extents are 0.
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},  {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases)
    {
        auto mesh = PrimitiveMeshes::Create(c.Type);
        const char* name = PrimitiveMeshes::Name(c.Type);
        EXPECT_EQ(PrimitiveMeshes::Parse(name), c.Type);
        Vector3 size = mesh->GetBounds().Size();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(size[axis], c.Size[axis], 1e-4f) << name << " axis " << axis;
        // One normal per vertex is required before the loops below, which index both lists with
        // the same numbers.
        ASSERT_EQ(mesh->GetNormals().size(), mesh->GetVertices().size()) << name;
        EXPECT_TRUE(mesh->HasVertexAttribute(VertexAttribute::TexCoord0)) << name;
        EXPECT_TRUE(mesh->HasVertexAttribute(VertexAttribute::Tangent)) << name;
        std::vector<int> t = mesh->GetTriangles();
        ASSERT_GT(t.size(), 0u) << name;
        ASSERT_EQ(t.size() % 3, 0u);
        const auto& p = mesh->GetVertices();
        const auto& n = mesh->GetNormals();
        for (size_t i = 0; i < t.size(); i += 3)
        {
            size_t a = static_cast<size_t>(t[i]);
            size_t b = static_cast<size_t>(t[i + 1]);
            size_t d = static_cast<size_t>(t[i + 2]);
            // Clockwise seen from outside: the winding normal agrees with the vertex normals.
            Vector3 face = Cross(p[b] - p[a], p[d] - p[a]);
            // For (0,0,0), (0,1,0), (1,1,0) the cross product is (0,0,-1), so that triangle faces
            // -Z. The strict comparison also rejects triangles without area, whose cross product
            // is zero.
            ASSERT_GT(Dot(face, n[a] + n[b] + n[d]), 0.0f) << name << " triangle " << i / 3;
        }
        for (const Vector3& normal : n)
            ASSERT_NEAR(Magnitude(normal), 1.0f, 1e-4f) << name;
    }
    EXPECT_FALSE(PrimitiveMeshes::Parse("Teapot").has_value());
}

TEST(MeshTest, SubMeshesKeepTheirIndicesWhenAnotherChanges)
{
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    const int first[] = {0, 1, 2};
    const int second[] = {3, 4, 5};
    ASSERT_TRUE(mesh.SetTriangles(first, 0));
    ASSERT_TRUE(mesh.SetTriangles(second, 1));
    // Sub-mesh 0 grows from 3 to 6 indices, which pushes the start of sub-mesh 1 from 3 to 6 and
    // makes 9 in all.
    const int bigger[] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(bigger, 0));
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.GetTriangles(1), std::vector<int>({3, 4, 5}));
    EXPECT_EQ(mesh.GetSubMesh(1).IndexStart, 6);
    EXPECT_EQ(mesh.GetAllTriangles().size(), 9u);
    // Sub-mesh 1 uses vertices 3 to 5, whose x values are 1, 2 and 2; bounds taken over the whole
    // mesh would start at 0.
    EXPECT_NEAR(mesh.GetSubMesh(1).SubBounds.Min().x, 1.0f, 1e-6f);
    // Dropping the last sub-mesh also drops its 3 indices from the shared list, leaving 6.
    mesh.SetSubMeshCount(1);
    EXPECT_EQ(mesh.IndexData().size(), 6u);
}

TEST(MeshTest, BadIndexListsAndStreamsAreRefusedAndChangeNothing)
{
    LogCapture log;
    Mesh mesh("Bad");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    const int good[] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(good));
    const int outOfRange[] = {0, 1, 3};
    const int notTriangles[] = {0, 1};
    const int negative[] = {0, -1, 2};
    EXPECT_FALSE(mesh.SetTriangles(outOfRange));
    EXPECT_FALSE(mesh.SetTriangles(notTriangles));
    EXPECT_FALSE(mesh.SetTriangles(negative));
    // The indices are valid by themselves, but with 1 added they become 1, 2, 3, and the mesh has
    // only vertices 0 to 2.
    EXPECT_FALSE(mesh.SetTriangles(good, 0, true, 1)) << "base vertex pushes 2 past the end";
    EXPECT_EQ(mesh.GetTriangles(), std::vector<int>({0, 1, 2}));
    // One normal for three vertices: the stream stays empty instead of being filled in part.
    mesh.SetNormals({{0, 0, 1}});
    EXPECT_TRUE(mesh.GetNormals().empty());
    EXPECT_FALSE(mesh.AddBlendShapeFrame("Short", 100.0f, {{0, 0, 0}}));
    // Four index lists, the normals and the blend shape frame make six refusals, each expected to
    // log at least one line.
    EXPECT_GE(log.Count("[Mesh] 'Bad'"), 6);
}

TEST(MeshTest, QuadsBecomeTrianglesAndClonesAreDeep)
{
    Mesh mesh("Panel");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    const int quad[] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(quad, MeshTopology::Quads));
    // The quad is split along its diagonal from corner 0 to corner 2, which keeps the winding in
    // both halves.
    EXPECT_EQ(mesh.GetTriangles(), std::vector<int>({0, 1, 2, 0, 2, 3}));
    ASSERT_TRUE(mesh.AddBlendShapeFrame("Bulge", 50.0f, std::vector<Vector3>(4, Vector3(0, 0, 1))));
    // The frame at 50 is already there, so one at 40 would come out of order.
    EXPECT_FALSE(mesh.AddBlendShapeFrame("Bulge", 40.0f, std::vector<Vector3>(4, Vector3(0, 0, 2))))
        << "frame weights must rise";
    auto copy = mesh.Clone();
    EXPECT_EQ(copy->GetName(), "Panel (Clone)");
    EXPECT_EQ(copy->GetBlendShapeIndex("Bulge"), 0);
    // Moving a corner of the copy must not reach the original, as it would if they shared vertex
    // storage.
    copy->SetVertices({{5, 5, 5}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(mesh.GetVertices()[0], Vector3(0.0f));
    EXPECT_GT(copy->Version(), 0u);
}

TEST(MeshTest, RoundPrimitivesHaveCoarserLevelsOfTheSameShapeForSmallSizes)
{
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder})
    {
        auto full = PrimitiveMeshes::Create(type);
        const char* name = PrimitiveMeshes::Name(type);
        ASSERT_TRUE(full->HasScreenSizeLevels()) << name;
        // Far above any level's limit the mesh returns itself, not an equal copy, hence the
        // comparison of addresses.
        EXPECT_EQ(&full->ForScreenSize(1e6f), full.get()) << name;
        // Coarsest first: each larger size gets the same or a finer form, never more than the full one.
        size_t previous = 0;
        for (float pixels : {0.5f, 4.0f, 8.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f})
        {
            Mesh& form = full->ForScreenSize(pixels);
            size_t triangles = form.GetTriangles().size();
            EXPECT_GE(triangles, previous) << name << " at " << pixels;
            EXPECT_LE(triangles, full->GetTriangles().size()) << name;
            previous = triangles;
            Vector3 size = form.GetBounds().Size();
            // A coarser form must keep the full extents, or the object would visibly shrink when
            // the forms switch.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(size[axis], full->GetBounds().Size()[axis], 1e-4f) << name << " at " << pixels;
            const auto& p = form.GetVertices();
            const auto& n = form.GetNormals();
            std::vector<int> t = form.GetTriangles();
            for (size_t i = 0; i < t.size(); i += 3)
            {
                size_t a = static_cast<size_t>(t[i]);
                size_t b = static_cast<size_t>(t[i + 1]);
                size_t d = static_cast<size_t>(t[i + 2]);
                // The same winding test as for the full primitives: a level with reversed
                // triangles would vanish under back-face culling.
                ASSERT_GT(Dot(Cross(p[b] - p[a], p[d] - p[a]), n[a] + n[b] + n[d]), 0.0f) << name << " at " << pixels;
            }
        }
        // The coarsest form must have fewer than half the triangles.
        EXPECT_LT(full->ForScreenSize(0.5f).GetTriangles().size() * 2, full->GetTriangles().size()) << name;
    }
}

TEST(MeshTest, ScreenSizeLevelsServeBelowTheirSizeUntilTheMeshIsEdited)
{
    auto full = PrimitiveMeshes::Create(PrimitiveType::Cube);
    auto coarse = PrimitiveMeshes::Create(PrimitiveType::Quad);
    auto middle = PrimitiveMeshes::Create(PrimitiveType::Plane);
    auto twoParts = PrimitiveMeshes::Create(PrimitiveType::Quad);
    twoParts->SetSubMeshCount(2);
    // The levels are given out of order, and two are unusable: one has no mesh, the other has a
    // different number of sub-meshes from the cube.
    full->SetScreenSizeLevels({{20.0f, middle}, {5.0f, coarse}, {100.0f, nullptr}, {200.0f, twoParts}});
    EXPECT_EQ(&full->ForScreenSize(1.0f), coarse.get());
    // A limit is exclusive: 5 is no longer below 5, so the next level, up to 20, serves it.
    EXPECT_EQ(&full->ForScreenSize(5.0f), middle.get());
    EXPECT_EQ(&full->ForScreenSize(20.0f), full.get());
    // 150 lies below the limit of 200, yet the full mesh is served because the two-part level was
    // not taken.
    EXPECT_EQ(&full->ForScreenSize(150.0f), full.get());
    // A changed mesh no longer matches its coarser forms.
    full->SetVertices(std::vector<Vector3>(full->GetVertices()));
    // The positions written back were identical, so it is the act of setting them that drops the
    // levels, not a difference in shape.
    EXPECT_FALSE(full->HasScreenSizeLevels());
    EXPECT_EQ(&full->ForScreenSize(1.0f), full.get());
}

TEST(MeshTest, SpanSettersCopyIntoTheStreamsAndAShorterOneLeavesNothingBehind)
{
    LogCapture log;
    Mesh mesh("Copied");
    const std::vector<Vector3> four = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const std::vector<Vector3> up(4, Vector3(0, 1, 0));
    const std::vector<Color> red(4, Color::Red());
    const std::vector<Vector4> directions(4, Vector4(0, 0, 1, 0));
    mesh.SetVertices(std::span<const Vector3>(four));
    mesh.SetNormals(std::span<const Vector3>(up));
    mesh.SetColors(std::span<const Color>(red));
    mesh.SetUVs(4, std::span<const Vector4>(directions), 3);
    EXPECT_EQ(mesh.GetVertices(), four);
    EXPECT_EQ(mesh.GetNormals(), up);
    EXPECT_EQ(mesh.GetColors(), red);
    EXPECT_EQ(mesh.GetUVs4(4), directions);
    EXPECT_EQ(mesh.UVDimension(4), 3);

    // Fewer vertices: every stream holds the new count, with nothing left of the longer one.
    const std::vector<Vector3> two = {{5, 5, 5}, {6, 6, 6}};
    const std::vector<Vector3> down(2, Vector3(0, -1, 0));
    const std::vector<Color> blue(2, Color::Blue());
    const std::vector<Vector2> uvs = {{0.25f, 0.5f}, {1, 0}};
    const uint64_t before = mesh.Version();
    mesh.SetVertices(std::span<const Vector3>(two));
    mesh.SetNormals(std::span<const Vector3>(down));
    mesh.SetColors(std::span<const Color>(blue));
    mesh.SetUVs(0, uvs);
    // An empty span removes the channel; the four old directions would not fit two vertices.
    mesh.SetUVs(4, std::span<const Vector4>());
    EXPECT_GT(mesh.Version(), before);
    EXPECT_EQ(mesh.GetVertices(), two);
    EXPECT_EQ(mesh.GetNormals(), down);
    EXPECT_EQ(mesh.GetColors(), blue);
    EXPECT_EQ(mesh.GetUVs(0), uvs);
    // Two-component coordinates read as four have zeros in z and w.
    EXPECT_EQ(mesh.GetUVs4(0)[0], Vector4(0.25f, 0.5f, 0, 0));
    EXPECT_EQ(mesh.UVDimension(0), 2);
    EXPECT_FALSE(mesh.HasVertexAttribute(VertexAttribute::TexCoord4));

    // A span of the mesh's own positions.
    mesh.SetVertices(std::span<const Vector3>(mesh.GetVertices()).subspan(1));
    // Source and destination overlap: (6,6,6) has to move to the front, and a setter that cleared
    // the stream before copying would lose it.
    EXPECT_EQ(mesh.GetVertices(), std::vector<Vector3>({{6, 6, 6}}));

    // Wrong counts and channels are refused and change nothing.
    mesh.SetVertices(std::span<const Vector3>(two));
    mesh.SetNormals(std::span<const Vector3>(up));
    mesh.SetColors(std::span<const Color>(red));
    mesh.SetUVs(4, std::span<const Vector4>(directions));
    mesh.SetUVs(1, std::vector<Vector2>(3));
    mesh.SetUVs(8, uvs);
    // The two normals and colours set earlier must outlive both the one-vertex step and the
    // refused calls.
    EXPECT_EQ(mesh.GetNormals(), down);
    EXPECT_EQ(mesh.GetColors(), blue);
    EXPECT_TRUE(mesh.GetUVs4(4).empty());
    EXPECT_TRUE(mesh.GetUVs4(1).empty());
    // Normals, colours and channel 4 bring 4 values for 2 vertices, channel 1 brings 3, and
    // channel 8 is refused although its count fits. The exact count also shows that the accepted
    // calls before them logged nothing.
    EXPECT_EQ(log.Count("[Mesh] 'Copied'"), 5);
}

namespace
{
class MeshUploadTest : public RenderTesting::RenderFixture
{
protected:
    // The 16-bit index buffer the GPU holds for `mesh`.
    static std::vector<uint16_t> GpuIndices(Mesh& mesh)
    {
        // Reads the GPU's own bytes, not the mesh's copy of them. The element size of 2 holds only
        // for 16-bit indices, so the format has to be checked before this is called.
        auto buffer = GraphicsBuffer::WrapNative(mesh.NativeIndexBuffer(), GraphicsBufferTarget::Index,
                                                 static_cast<int>(mesh.IndexData().size()), 2);
        return buffer->GetData<uint16_t>();
    }
};
} // namespace

TEST_F(MeshUploadTest, SixteenBitIndicesReachTheGpuWholeAsTheyGrowAndShrink)
{
    Mesh mesh("Rewritten");
    mesh.MarkDynamic();
    // Positions don't matter here, only their number: 3000 vertices keep every index within 16
    // bits.
    mesh.SetVertices(std::vector<Vector3>(3000, Vector3(0.0f)));
    // Past one piece of the upload and not a whole number of them; then a single short piece.
    for (size_t count : {5001u, 30u})
    {
        std::vector<int> triangles(count);
        // The count is part of the formula so the two lists differ from the start: 2001, 2008 and
        // so on for 5001 indices, 30, 37 and so on for 30. Leftovers of the first upload would
        // therefore show.
        for (size_t i = 0; i < count; ++i)
            triangles[i] = static_cast<int>((i * 7 + count) % 3000);
        ASSERT_TRUE(mesh.SetTriangles(triangles));
        mesh.UploadMeshData(false);
        ASSERT_EQ(mesh.GetIndexFormat(), IndexFormat::UInt16);
        const std::vector<uint16_t> expected(triangles.begin(), triangles.end());
        EXPECT_EQ(GpuIndices(mesh), expected) << count << " indices";
    }
}
