/*
 * Images are checked through the geometry they produce: vertex positions, texture coordinates and
 * covered area for the sliced and filled types, then batches and alpha in the canvas's draw list,
 * then hit testing against texture alpha. MeshOf brings the canvas up to date before it asks for
 * the mesh, and Coordinates and Area reduce that mesh to its edges and a total area. Mesh
 * positions are in the image's own units around its centre, while the draw list and Raycast work
 * in screen coordinates.
 */
#include "engine/ui/UiTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/events/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace Engine;

namespace
{
class ImageTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();
    // A 30 x 30 sprite with 10-pixel borders at 100 pixels per unit: borders are 10 units on a canvas
    // whose reference is also 100.
    std::shared_ptr<UiTexture> Texture = std::make_shared<UiTexture>(30, 30);
    std::shared_ptr<Sprite> Bordered =
        std::make_shared<Sprite>(Texture, Rect{0, 0, 30, 30}, Vector4(10, 10, 10, 10), 100.0f);

    const UiMesh& MeshOf(Image& image)
    {
        Ui.ForceUpdateCanvases();
        return image.UpdateMesh(Root->GetScaleFactor());
    }

    // Sorted distinct vertex coordinates along one axis.
    static std::vector<float> Coordinates(const UiMesh& mesh, int axis)
    {
        // Rounded to a thousandth so that one edge computed in slightly different ways counts
        // once. The set also sorts, so front and back are the bounds.
        std::set<float> values;
        for (const UiVertex& v : mesh.Vertices())
            values.insert(std::round(v.Position[axis] * 1000.0f) / 1000.0f);
        return {values.begin(), values.end()};
    }

    // Half the cross product of two sides of each triangle, without its sign so that winding does
    // not matter. Overlapping triangles count twice, so an overlap shows as too much area.
    static float Area(const UiMesh& mesh)
    {
        float area = 0.0f;
        const auto& v = mesh.Vertices();
        const auto& i = mesh.Indices();
        // Written as `t + 2 < size` because the size is unsigned: `size - 2` would wrap round for
        // an empty mesh.
        for (size_t t = 0; t + 2 < i.size(); t += 3)
        {
            Vector2 a = v[i[t]].Position, b = v[i[t + 1]].Position, c = v[i[t + 2]].Position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
};
} // namespace

TEST_F(ImageTest, SlicedImageKeepsBordersAndStretchesTheMiddle)
{
    Image& image = MakeImage(*Root, "Bar", {200, 60});
    image.SetSprite(Bordered);
    image.SetType(ImageType::Sliced);

    const UiMesh& mesh = MeshOf(image);
    // Three by three cells of two triangles each. Half the width is 100, so 10-unit borders put
    // the inner edges at -90 and 90.
    EXPECT_EQ(mesh.IndexCount(), 9 * 6);
    EXPECT_THAT(Coordinates(mesh, 0), testing::ElementsAre(-100.0f, -90.0f, 90.0f, 100.0f));
    EXPECT_THAT(Coordinates(mesh, 1), testing::ElementsAre(-30.0f, -20.0f, 20.0f, 30.0f));
    // The inner cell maps to the inside of the border: 10/30 .. 20/30 of the texture.
    std::set<int> us;
    for (const UiVertex& v : mesh.Vertices())
        us.insert(static_cast<int>(std::lround(v.Uv.x * 30.0f)));
    EXPECT_THAT(us, testing::ElementsAre(0, 10, 20, 30));

    image.SetFillCenter(false);
    EXPECT_EQ(MeshOf(image).IndexCount(), 8 * 6);
    // What is left is the frame: 12000 - 7200 = 4800 square units.
    EXPECT_NEAR(Area(MeshOf(image)), 200.0f * 60.0f - 180.0f * 40.0f, 0.01f);

    // Borders wider than the rectangle shrink in proportion until they meet.
    image.SetFillCenter(true);
    // Two borders of 10 need 20 but have 15, so each shrinks by 15/20 to 7.5 and they meet at 0.
    // The middle column has no width and is dropped, leaving 2 x 3 cells.
    image.GetRectTransform().SetSizeDelta({15, 60});
    EXPECT_THAT(Coordinates(MeshOf(image), 0), testing::ElementsAre(-7.5f, 0.0f, 7.5f));
    EXPECT_EQ(MeshOf(image).IndexCount(), 6 * 6);
}

TEST_F(ImageTest, FilledImagesCutByAmountMethodAndOrigin)
{
    Image& image = MakeImage(*Root, "Fill", {200, 100});
    image.SetType(ImageType::Filled);
    struct Case
    {
        const char* Name;
        FillMethod Method;
        // Its meaning depends on the method: the cases use 0 and 1 for left and right, 1 for top,
        // and for radial fills 0 for bottom, 1 for right and 2 for top.
        int Origin;
        bool Clockwise;
        float Amount;
        Vector2 Min; // of the filled area's bounds
        Vector2 Max;
        float AreaFraction;
    };
    const Case cases[] = {
        {"half from the left", FillMethod::Horizontal, 0, true, 0.5f, {-100, -50}, {0, 50}, 0.5f},
        {"half from the right", FillMethod::Horizontal, 1, true, 0.5f, {0, -50}, {100, 50}, 0.5f},
        {"quarter from the top", FillMethod::Vertical, 1, true, 0.25f, {-100, 25}, {100, 50}, 0.25f},
        {"quarter round from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, {-100, -50}, {0, 0}, 0.25f},
        {"quarter round from the bottom, counter-clockwise",
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         {0, -50},
         {100, 0},
         0.25f},
        {"half round from the top, clockwise", FillMethod::Radial360, 2, true, 0.5f, {0, -50}, {100, 50}, 0.5f},
        // 45 degrees from the right, counter-clockwise, passes the top-right corner (at 26.6 degrees)
        // and stops on the top edge at x = 50: 2500 + 1250 square units.
        {"eighth round from the right", FillMethod::Radial360, 1, false, 0.125f, {0, 0}, {100, 50}, 0.1875f},
        {"full circle", FillMethod::Radial360, 3, true, 1.0f, {-100, -50}, {100, 50}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        image.SetFillMethod(c.Method);
        image.SetFillOrigin(c.Origin);
        image.SetFillClockwise(c.Clockwise);
        image.SetFillAmount(c.Amount);
        const UiMesh& mesh = MeshOf(image);
        ASSERT_FALSE(mesh.Empty());
        std::vector<float> xs = Coordinates(mesh, 0), ys = Coordinates(mesh, 1);
        EXPECT_NEAR(xs.front(), c.Min.x, 1e-3f);
        EXPECT_NEAR(xs.back(), c.Max.x, 1e-3f);
        EXPECT_NEAR(ys.front(), c.Min.y, 1e-3f);
        EXPECT_NEAR(ys.back(), c.Max.y, 1e-3f);
        EXPECT_NEAR(Area(mesh), 200.0f * 100.0f * c.AreaFraction, 0.5f);
        // Texture coordinates follow the cut: u runs 0..1 across the whole rectangle.
        for (const UiVertex& v : mesh.Vertices())
            EXPECT_NEAR(v.Uv.x, (v.Position.x + 100.0f) / 200.0f, 1e-4f);
    }
}

TEST_F(ImageTest, FillAmountIsClampedAndTinyFillsDrawNothing)
{
    Image& image = MakeImage(*Root, "Fill", {100, 10});
    image.SetType(ImageType::Filled);
    image.SetFillAmount(1.3f);
    EXPECT_EQ(image.GetFillAmount(), 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.GetFillAmount(), 0.0f);
    image.SetFillAmount(0.0005f);
    EXPECT_TRUE(MeshOf(image).Empty());
}

TEST_F(ImageTest, DrawListBatchesByTextureAndCarriesGroupAlpha)
{
    auto other = std::make_shared<UiTexture>(4, 4);
    Image& a = MakeImage(*Root, "A", {10, 10});
    Image& b = MakeImage(*Root, "B", {10, 10});
    Image& c = MakeImage(*Root, "C", {10, 10});
    a.SetSprite(Bordered);
    b.SetSprite(Bordered);
    c.SetSprite(std::make_shared<Sprite>(other));
    auto* group = c.GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);

    Ui.ForceUpdateCanvases();
    const UiDrawList& list = Root->DrawList();
    // A and B are neighbours with one texture and share a batch of two quads, 12 indices; C needs
    // its own.
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].Texture, Texture);
    EXPECT_EQ(list.Batches()[0].IndexCount, 12u);
    EXPECT_EQ(list.Batches()[1].Texture, other);
    // Vertices are on the screen: the canvas centre is (400, 300).
    EXPECT_EQ(list.Vertices()[0].Position, Vector2(395, 295));
    EXPECT_EQ(list.Vertices().back().Tint.a, 128);

    // Nested groups multiply; a group that ignores its parents starts again.
    auto* outer = Root->GetGameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    Ui.ForceUpdateCanvases();
    EXPECT_EQ(Root->DrawList().Vertices().front().Tint.a, 128);
    // C sits under both groups: 0.5 x 0.5 x 255 = 63.75, rounded to 64. A and B have only the
    // outer one, 127.5 rounded to 128.
    EXPECT_EQ(Root->DrawList().Vertices().back().Tint.a, 64);
    group->SetIgnoreParentGroups(true);
    Ui.ForceUpdateCanvases();
    EXPECT_EQ(Root->DrawList().Vertices().back().Tint.a, 128);
    // Fully transparent graphics are left out of the list.
    outer->SetAlpha(0.0f);
    Ui.ForceUpdateCanvases();
    // C is still drawn because its group ignores the outer alpha of 0, so its batch is now the
    // first.
    EXPECT_EQ(Root->DrawList().Batches().size(), 1u);
    EXPECT_EQ(Root->DrawList().Batches()[0].Texture, other);
}

TEST_F(ImageTest, AlphaHitTestLetsTapsOnClearPixelsThrough)
{
    // Left half clear, right half opaque.
    auto texture = std::make_shared<UiTexture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture->SetPixel(x, y, Color(1, 1, 1, x < 4 ? 0.0f : 1.0f));
    Image& image = MakeImage(*Root, "Shape", {200, 200});
    image.SetSprite(std::make_shared<Sprite>(texture));
    Ui.ForceUpdateCanvases();
    // The image spans x 300 to 500 on screen: 350 is a quarter across, in the clear half, and 450
    // three quarters, in the opaque one. Until the threshold is set, the clear half takes hits
    // too.
    EXPECT_TRUE(image.Raycast({350, 300}, nullptr));
    image.SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_FALSE(image.Raycast({350, 300}, nullptr));
    EXPECT_TRUE(image.Raycast({450, 300}, nullptr));
    // No other graphic lies under this point, so the event system finds no UI there at all.
    EXPECT_FALSE(Ui.Events().IsScreenPointOverUI({350, 300}));
}
