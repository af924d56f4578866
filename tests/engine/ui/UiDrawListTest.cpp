#include "engine/ui/UiDrawList.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/IUiEventCamera.h"
#include "engine/ui/UiTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace
{
std::vector<Vector2> Positions(const UiDrawList& list)
{
    std::vector<Vector2> positions;
    for (const UiVertex& v : list.Vertices())
        positions.push_back(v.Position);
    return positions;
}

// Looks down +z from the origin; it shows a point's depth as its screen height, so a test can read where a
// vertex came from.
class DepthCamera : public IUiEventCamera
{
public:
    Ray ScreenPointToRay(const Vector2& point) const override { return Ray(Vector3(point, 0.0f), Vector3(0, 0, 1)); }
    Vector3 WorldToScreenPoint(const Vector3& point) const override { return Vector3(point.x, point.z, point.z); }
    Vector3 ViewportToWorldPoint(const Vector3& point) const override { return point; }
};
} // namespace

TEST(UiDrawListTest, EachAppendCopiesTheVerticesItUsesOnceInTheOrderOfFirstUse)
{
    // Five vertices; the two triangle ranges share vertex 2 and skip vertex 4 altogether.
    UiMesh mesh;
    for (int i = 0; i < 5; ++i)
        mesh.AddVert(Vector2(static_cast<float>(i), 0.0f), Color32{255, 255, 255, 255}, Vector2(0.0f));
    mesh.AddTriangle(2, 0, 1);
    mesh.AddTriangle(1, 2, 0);
    mesh.AddTriangle(3, 2, 3);
    const Matrix4x4 shift = TRS(Vector3(10.0f, 5.0f, 0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f));
    const std::shared_ptr<const UiTexture> none;

    UiDrawList list;
    list.Append(mesh, 0, 6, none, shift, Color::White(), nullptr);
    list.Append(mesh, 6, 3, none, Matrix4x4(1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f), nullptr);
    // The same range again: its vertices are copied afresh, not shared with the first append.
    list.Append(mesh, 0, 3, none, Matrix4x4(1.0f), Color::White(), nullptr);

    const std::vector<Vector2> expected = {{12, 5}, {10, 5}, {11, 5}, {3, 0}, {2, 0}, {2, 0}, {0, 0}, {1, 0}};
    EXPECT_EQ(Positions(list), expected);
    const std::vector<uint32_t> indices = {0, 1, 2, 2, 0, 1, 3, 4, 3, 5, 6, 7};
    EXPECT_EQ(list.Indices(), indices);
    EXPECT_EQ(list.Vertices()[3].Tint, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(list.Vertices()[5].Tint, (Color32{255, 255, 255, 255}));
    ASSERT_EQ(list.Batches().size(), 1u) << "same texture, no clip: one batch";
    EXPECT_EQ(list.Batches()[0].IndexCount, 12u);

    // A clip starts a batch of its own; clearing empties the list for the next frame.
    const Rect clip{0.0f, 0.0f, 4.0f, 4.0f};
    list.Append(mesh, 6, 3, none, Matrix4x4(1.0f), Color::White(), &clip);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[1].FirstIndex, 12u);
    list.Clear();
    list.Append(mesh, 6, 3, none, Matrix4x4(1.0f), Color::White(), nullptr);
    EXPECT_EQ(Positions(list), (std::vector<Vector2>{{3, 0}, {2, 0}}));
    EXPECT_EQ(list.Indices(), (std::vector<uint32_t>{0, 1, 0}));
}

// A world-space canvas that reaches behind the camera: what lies behind it would project mirrored onto the
// screen, so each triangle with a corner there is left out and the rest of the canvas still draws.
TEST(UiDrawListTest, TrianglesWithACornerBehindTheCameraAreLeftOut)
{
    // A strip of two quads along z, from behind the camera (z -1) through its plane (z 0) to in front (z 2).
    UiMesh mesh;
    for (float y : {0.0f, 1.0f, 2.0f})
        for (float x : {0.0f, 1.0f})
            mesh.AddVert(Vector2(x, y), Color32{255, 255, 255, 255}, Vector2(0.0f));
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 1, 3);
    mesh.AddTriangle(2, 3, 4);
    mesh.AddTriangle(4, 3, 5);
    // Laid flat, local y becomes world z: rows sit at z -0.5, 0.5 and 1.5.
    const Matrix4x4 lieDown = TRS(Vector3(0.0f, 0.0f, -0.5f), Euler(90.0f, 0.0f, 0.0f), Vector3(1.0f));
    const std::shared_ptr<const UiTexture> none;
    DepthCamera camera;

    UiDrawList list;
    list.Append(mesh, 0, 12, none, lieDown, Color::White(), nullptr, &camera);
    ASSERT_EQ(list.Indices().size(), 6u) << "only the quad wholly in front draws";
    ASSERT_EQ(list.Vertices().size(), 4u);
    for (const UiVertex& v : list.Vertices())
        EXPECT_GT(v.Position.y, 0.0f) << "no vertex from behind the camera";
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].IndexCount, 6u);

    // Wholly behind: nothing drawn and no empty batch left for the renderer.
    const Matrix4x4 behind = TRS(Vector3(0.0f, 0.0f, -5.0f), Euler(90.0f, 0.0f, 0.0f), Vector3(1.0f));
    UiDrawList hidden;
    hidden.Append(mesh, 0, 12, none, behind, Color::White(), nullptr, &camera);
    EXPECT_TRUE(hidden.Indices().empty());
    EXPECT_TRUE(hidden.Batches().empty());
}
