#include "engine/ui/UiDrawList.h"
#include "engine/math/Quaternion.h"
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
