// Tube meshes and the renderers built on them and on instance lists, on the real renderer (headless
// Mesa): a straight tube's rings stand square to it with normals straight out of it, bent ones stay
// square to the curve and do not twist, triangles face the way their normals do, a redraw moves the
// vertices and keeps the triangles; a tube renderer draws its points in its object's space and builds
// again only on a change; an instanced renderer draws one mesh at every matrix in one draw.
#include "engine/render/RenderFixture.h"

#include "engine/render/assets/Mesh.h"
#include "engine/render/components/InstancedMeshRenderer.h"
#include "engine/render/components/TubeMesh.h"
#include "engine/render/components/TubeRenderer.h"

#include <cmath>
#include <vector>

using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;

namespace
{

class TubeMeshTest : public RenderTesting::RenderFixture
{
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Every triangle of the mesh is wound the way the engine's primitives are: its face normal (b - a)
// x (c - a) points the way its vertices' normals do.
void ExpectOutwardWinding(const Mesh& mesh)
{
    const auto& p = mesh.GetVertices();
    const auto& n = mesh.GetNormals();
    std::vector<int> t = mesh.GetTriangles();
    ASSERT_FALSE(t.empty());
    for (size_t i = 0; i < t.size(); i += 3)
    {
        auto a = static_cast<size_t>(t[i]);
        auto b = static_cast<size_t>(t[i + 1]);
        auto c = static_cast<size_t>(t[i + 2]);
        Vector3 face = Cross(p[b] - p[a], p[c] - p[a]);
        EXPECT_GT(Dot(face, n[a] + n[b] + n[c]), 0.0f) << "triangle " << i / 3;
    }
}

} // namespace

TEST_F(TubeMeshTest, StraightTubeRingsStandSquareWithNormalsStraightOut)
{
    Mesh mesh;
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}};
    ASSERT_TRUE(TubeMesh::Build(mesh, points, 0.5f, 4));
    ASSERT_EQ(mesh.VertexCount(), 3 * 5);
    EXPECT_EQ(mesh.GetTriangles().size(), 2u * 4u * 6u);
    const auto& p = mesh.GetVertices();
    const auto& n = mesh.GetNormals();
    // Four sides give the four axis directions across the tube, a quarter turn apart.
    for (int ring = 0; ring < 3; ++ring)
    {
        for (int j = 0; j <= 4; ++j)
        {
            size_t v = static_cast<size_t>(ring * 5 + j);
            EXPECT_NEAR(Magnitude(n[v]), 1.0f, 1e-5f);
            EXPECT_NEAR(n[v].z, 0.0f, 1e-5f);
            EXPECT_NEAR(std::abs(n[v].x) + std::abs(n[v].y), 1.0f, 1e-5f) << v;
            ExpectNear(p[v], points[static_cast<size_t>(ring)] + n[v] * 0.5f);
            if (j > 0)
            {
                EXPECT_NEAR(Dot(n[v], n[v - 1]), 0.0f, 1e-5f);
            }
        }
    }
    // The seam's last vertex repeats its first, with u running 0..1 around and v in metres along.
    ExpectNear(n[4], n[0]);
    std::vector<Vector2> uv = mesh.GetUVs(0);
    EXPECT_FLOAT_EQ(uv[4].x, 1.0f);
    EXPECT_FLOAT_EQ(uv[10].y, 3.0f);
    // Every ring is turned alike: no twist along a straight line.
    ExpectNear(n[5], n[0]);
    ExpectNear(n[10], n[0]);
    ExpectOutwardWinding(mesh);
    EXPECT_NEAR(mesh.GetBounds().extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.GetBounds().extents.z, 1.5f, 1e-5f);
}

TEST_F(TubeMeshTest, BentTubeRingsFollowTheCurveWithoutTwisting)
{
    Mesh mesh;
    // A right-angle bend in the horizontal plane: from +Z to +X.
    const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    ASSERT_TRUE(TubeMesh::Build(mesh, points, 0.25f, 8));
    const auto& n = mesh.GetNormals();
    const Vector3 tangents[3] = {{0, 0, 1}, Normalize(Vector3(1, 0, 1)), {1, 0, 0}};
    for (int ring = 0; ring < 3; ++ring)
        for (int j = 0; j < 8; ++j)
            EXPECT_NEAR(Dot(n[static_cast<size_t>(ring * 9 + j)], tangents[ring]), 0.0f, 1e-5f) << ring << "," << j;
    // The bend turns about Y, so a normal pointing up before it points up after it: the frame is
    // carried by the smallest turn, not rebuilt from a fixed axis.
    int up = -1;
    for (int j = 0; j < 8; ++j)
        if (n[static_cast<size_t>(j)].y > 0.99f)
            up = j;
    ASSERT_GE(up, 0);
    ExpectNear(n[static_cast<size_t>(9 + up)], {0, 1, 0});
    ExpectNear(n[static_cast<size_t>(18 + up)], {0, 1, 0});
    // The quarter turn about +Y that takes +Z to +X takes the side facing -X to facing +Z.
    int left = -1;
    for (int j = 0; j < 8; ++j)
        if (n[static_cast<size_t>(j)].x < -0.99f)
            left = j;
    ASSERT_GE(left, 0);
    ExpectNear(n[static_cast<size_t>(18 + left)], {0, 0, 1});
    ExpectOutwardWinding(mesh);

    // A vertical tube and repeated points give unit normals square to the line, never NaN.
    const std::vector<Vector3> vertical{{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 2, 0}};
    ASSERT_TRUE(TubeMesh::Build(mesh, vertical, 0.1f, 3));
    for (const Vector3& normal : mesh.GetNormals())
    {
        EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-5f);
        EXPECT_NEAR(normal.y, 0.0f, 1e-5f);
    }

    EXPECT_FALSE(TubeMesh::Build(mesh, std::vector<Vector3>{{0, 0, 0}}, 0.1f, 8));
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_FALSE(TubeMesh::Build(mesh, points, 0.0f, 8));
    EXPECT_FALSE(TubeMesh::Build(mesh, points, 0.1f, 2));
}

TEST_F(TubeMeshTest, RedrawMovesTheVerticesAndKeepsTheTriangles)
{
    Mesh mesh;
    std::vector<Vector3> points{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    ASSERT_TRUE(TubeMesh::Build(mesh, points, 0.5f, 6));
    const std::vector<int> triangles = mesh.GetTriangles();
    const std::vector<Vector2> uvs = mesh.GetUVs(0);
    for (Vector3& p : points)
        p += Vector3(0, 3, 0);
    ASSERT_TRUE(TubeMesh::Redraw(mesh, points, 0.5f, 6));
    EXPECT_EQ(mesh.GetTriangles(), triangles);
    EXPECT_EQ(mesh.GetUVs(0), uvs);
    EXPECT_NEAR(mesh.GetBounds().center.y, 3.0f, 1e-5f);
    // Another point count needs new triangles: built whole.
    points.push_back({0, 3, 3});
    ASSERT_TRUE(TubeMesh::Redraw(mesh, points, 0.5f, 6));
    EXPECT_EQ(mesh.VertexCount(), 4 * 7);
    EXPECT_EQ(mesh.GetTriangles().size(), 3u * 6u * 6u);
}

TEST_F(TubeMeshTest, TubeRendererDrawsItsPointsInItsObjectsSpace)
{
    Camera& camera = MakeCamera();
    GameObject& go = _scene->CreateGameObject("Tube");
    go.GetTransform().SetPosition({0, 1, 0});
    auto* tube = go.AddComponent<TubeRenderer>();
    tube->SetSharedMaterial(Unlit(Color::Green()));
    const std::vector<Vector3> points{{-3, 0, 0}, {3, 0, 0}};
    tube->SetPoints(points);
    tube->SetRadius(0.5f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 1, 0}), 0, 255, 0, 20)) << Describe(PixelAt(camera, {0, 1, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 0, 0, 255)) << Describe(PixelAt(camera, {0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {0, 2, 0}), 0, 0, 255));

    // Standing still, it is not built again; a change is drawn in the next frame.
    const uint64_t version = tube->GetMesh()->Version();
    RunFrame();
    EXPECT_EQ(tube->GetMesh()->Version(), version);
    tube->SetRadius(1.5f);
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 2.2f, 0}), 0, 255, 0, 20)) << Describe(PixelAt(camera, {0, 2.2f, 0}));

    // Without automatic builds, new points wait for the owner's redraw.
    tube->SetAutoRebuild(false);
    tube->SetPoints(std::vector<Vector3>{{-3, -3, 0}, {3, -3, 0}});
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 1, 0}), 0, 255, 0, 20));
    tube->Redraw();
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {0, 1, 0}), 0, 0, 255)) << Describe(PixelAt(camera, {0, 1, 0}));
    EXPECT_TRUE(Near(PixelAt(camera, {0, -2, 0}), 0, 255, 0, 20)) << Describe(PixelAt(camera, {0, -2, 0}));

    LogCapture log;
    tube->SetSides(2);
    EXPECT_TRUE(log.Contains("[TubeRenderer]"));
    EXPECT_EQ(tube->Sides(), 8);
}

TEST_F(TubeMeshTest, InstancedRendererDrawsTheMeshAtEveryMatrixInOneDraw)
{
    Camera& camera = MakeCamera();
    GameObject& go = _scene->CreateGameObject("Links");
    auto* links = go.AddComponent<InstancedMeshRenderer>();
    links->SetSharedMesh(Assets().Primitive(PrimitiveType::Cube));
    links->SetSharedMaterial(Unlit(Color::Red()));
    const std::vector<Matrix4x4> matrices{TRS({-2, 0, 0}, Quaternions::Identity, Vector3(1.0f)),
                                          TRS({2, 0, 0}, Quaternions::Identity, Vector3(1.0f)),
                                          TRS({0, 2, 0}, Quaternions::Identity, Vector3(0.5f))};
    links->SetInstances(matrices);
    EXPECT_NEAR(links->GetBounds().extents.x, 2.5f, 1e-5f);
    RunFrame();
    for (const Vector3& at : {Vector3(-2, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)})
        EXPECT_TRUE(Near(PixelAt(camera, at), 255, 0, 0, 20)) << Describe(PixelAt(camera, at));
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), 0, 0, 255));
    EXPECT_TRUE(Near(PixelAt(camera, {0, 2.4f, 0}), 0, 0, 255)); // the small one is half as wide
    EXPECT_EQ(_renderer->LastFrameStats().InstancedDraws, 1);
    EXPECT_EQ(_renderer->LastFrameStats().InstancesDrawn, 3);

    links->SetInstances({});
    RunFrame();
    EXPECT_TRUE(Near(PixelAt(camera, {2, 0, 0}), 0, 0, 255));
}
