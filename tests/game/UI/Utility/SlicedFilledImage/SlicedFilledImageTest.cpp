/*
 * Checks a nine-slice image that is filled only in part: the mesh it builds, the touches it
 * accepts and the tweens that animate it. The fixture places one bar on a canvas, and the mesh
 * tests change its fill and then read back vertex positions and index counts. The touch test maps
 * points on the bar to sprite texels through the same slices. The tween test steps its own manager
 * by hand, so each value is read at a known time.
 */
#include "engine/ui/UiTestSupport.h"

#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"
#include "UI/Utility/SlicedFilledImage/SlicedFilledImageTweenExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/math/Gradient.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace Engine;

namespace
{
// A 200 x 20 bar over a 30 x 30 sprite with 10-unit borders.
class SlicedFilledImageTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();
    std::shared_ptr<Sprite> Bordered = std::make_shared<Sprite>(std::make_shared<UiTexture>(30, 30), Rect{0, 0, 30, 30},
                                                                Vector4(10, 10, 10, 10), 100.0f);
    SlicedFilledImage* Bar = nullptr;

    void SetUp() override
    {
        // Anchors, pivot and position are all centred, so local x runs from -100 to 100 and the
        // 10-unit borders end at -90 and 90.
        RectTransform& rect = MakeRect(*Root, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}, {0, 0});
        Bar = rect.GetGameObject().AddComponent<SlicedFilledImage>();
        Bar->SetSprite(Bordered);
    }
    // Updates the canvases first, so that a changed fill or sprite is laid out before the mesh is
    // read.
    const UiMesh& Mesh()
    {
        Ui.ForceUpdateCanvases();
        return Bar->UpdateMesh(Root->GetScaleFactor());
    }
    // The distinct vertex columns from left to right. Rounding to a thousandth merges corners that
    // differ only by float error, and the set sorts them.
    std::vector<float> Xs()
    {
        std::set<float> values;
        for (const UiVertex& v : Mesh().Vertices())
            values.insert(std::round(v.Position.x * 1000.0f) / 1000.0f);
        return {values.begin(), values.end()};
    }
};
} // namespace

TEST_F(SlicedFilledImageTest, TheFillCutsTheCellsFromItsEdge)
{
    struct Case
    {
        FillDirection direction;
        float fill;
        std::vector<float> xs; // the bar runs from -100 to 100
        int cells;
    };
    // Half of 200 ends at x = 0, inside the middle column, which leaves two columns of three rows:
    // 6 cells. Filled upwards, half of 20 ends where the bottom border does, so only its row of 3
    // remains. The full bar counts 9 cells even though two 10-unit borders leave the middle row no
    // height.
    for (const Case& c :
         {Case{FillDirection::Right, 0.5f, {-100, -90, 0}, 6}, Case{FillDirection::Left, 0.5f, {0, 90, 100}, 6},
          Case{FillDirection::Right, 1.0f, {-100, -90, 90, 100}, 9},
          Case{FillDirection::Up, 0.5f, {-100, -90, 90, 100}, 3}})
    {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Bar->SetFillDirection(c.direction);
        Bar->SetFillAmount(c.fill);
        EXPECT_EQ(Xs(), c.xs);
        // A cell is two triangles, hence six indices.
        EXPECT_EQ(Mesh().IndexCount(), c.cells * 6);
    }
}

TEST_F(SlicedFilledImageTest, TinyFillsDrawNothingAndTheCentreCanStayEmpty)
{
    Bar->SetFillAmount(0.0005f);
    EXPECT_EQ(Mesh().IndexCount(), 0);
    Bar->SetFillAmount(1.3f);
    EXPECT_EQ(Bar->GetFillAmount(), 1.0f);
    // The fill is full by now, so dropping the centre leaves the 8 border cells.
    Bar->SetFillCenter(false);
    EXPECT_EQ(Mesh().IndexCount(), 8 * 6);
}

TEST_F(SlicedFilledImageTest, TouchesHitOnlyTheFilledOpaquePartMappedThroughTheSlices)
{
    // Columns 5-9 and 20-24 of the sprite are nearly clear, the rest opaque.
    auto texture = std::make_shared<UiTexture>(30, 30);
    // The two alphas lie on either side of the 0.5 threshold used below: 0.2 misses and 1 hits.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            texture->SetPixel(x, y, Color(1, 1, 1, (x >= 5 && x <= 9) || (x >= 20 && x <= 24) ? 0.2f : 1.0f));
    Bar->SetSprite(std::make_shared<Sprite>(texture, Rect{0, 0, 30, 30}, Vector4(10, 10, 10, 10), 100.0f));
    Ui.ForceUpdateCanvases();
    struct Case
    {
        const char* name;
        float threshold;
        FillDirection direction;
        float fill;
        float x; // along the bar, -100 to 100
        bool hits;
    };
    // With a threshold of 0 even an empty bar is hit, so the fill does not matter there. Otherwise
    // the point must lie in the filled part and on an opaque texel. On the right, x = 95 is 5
    // units from the edge, so column 25, opaque; x = 92 is 8 units in, so column 22, clear. A 0.3
    // fill covers -100 to -40 from the left, 40 to 100 from the right, and only the lowest 6 of 20
    // units upwards.
    const Case cases[] = {
        {"no threshold", 0.0f, FillDirection::Right, 0.0f, 0.0f, true},
        {"threshold above one", 1.5f, FillDirection::Right, 1.0f, 0.0f, false},
        // 7 units into the left border cell is sprite column 7, not column 1 as a plain stretch would give.
        {"clear texel of the left border", 0.5f, FillDirection::Right, 1.0f, -93.0f, false},
        {"opaque texel of the left border", 0.5f, FillDirection::Right, 1.0f, -98.0f, true},
        {"stretched middle", 0.5f, FillDirection::Right, 1.0f, 0.0f, true},
        {"right border counted from the far edge", 0.5f, FillDirection::Right, 1.0f, 95.0f, true},
        {"clear texel of the right border", 0.5f, FillDirection::Right, 1.0f, 92.0f, false},
        {"beyond the fill", 0.5f, FillDirection::Right, 0.3f, 0.0f, false},
        {"within the fill", 0.5f, FillDirection::Right, 0.3f, -98.0f, true},
        {"left fill keeps the far end", 0.5f, FillDirection::Left, 0.3f, 95.0f, true},
        {"left fill drops the near end", 0.5f, FillDirection::Left, 0.3f, -98.0f, false},
        {"up fill by height", 0.5f, FillDirection::Up, 0.3f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bar->SetAlphaHitTestMinimumThreshold(c.threshold);
        Bar->SetFillDirection(c.direction);
        Bar->SetFillAmount(c.fill);
        EXPECT_EQ(Bar->IsRaycastLocationValid(ScreenOf(Bar->GetRectTransform(), {c.x, 0.0f}), nullptr), c.hits);
    }
}

TEST_F(SlicedFilledImageTest, TweenShortcutsAnimateColourAlphaFillAndGradient)
{
    TweenManager tweens;
    auto step = [&](float seconds) { tweens.Update(TweenUpdateType::Normal, seconds, seconds); };
    Bar->SetColor(Color(1, 0, 0, 1));
    // Linear easing makes the value at half time the plain midpoint, here 0.5 for both red and
    // blue.
    SlicedFilledImageTweenExtensions::DOColor(tweens, *Bar, Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
    step(0.5f);
    EXPECT_NEAR(Bar->GetColor().r, 0.5f, 1e-4f);
    EXPECT_NEAR(Bar->GetColor().b, 0.5f, 1e-4f);
    // Together with the first 0.5 s this passes the 1 s end, so the tween has finished before the
    // next one starts on the same colour.
    step(0.6f);
    SlicedFilledImageTweenExtensions::DOFade(tweens, *Bar, 0.0f, 1.0f).SetEase(Ease::Linear);
    step(0.5f);
    EXPECT_NEAR(Bar->GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(Bar->GetColor().b, 1.0f, 1e-4f) << "a fade leaves the colour alone";
    step(0.6f);

    // The end is clamped: the bar fills at the rate that reaches 1 at the end, not 2.
    Bar->SetFillAmount(0.0f);
    // An end of 2 left unclamped would already give 1 at half time, not 0.5.
    SlicedFilledImageTweenExtensions::DOFillAmount(tweens, *Bar, 2.0f, 1.0f).SetEase(Ease::Linear);
    step(0.5f);
    EXPECT_NEAR(Bar->GetFillAmount(), 0.5f, 1e-4f);
    step(0.6f);
    EXPECT_EQ(Bar->GetFillAmount(), 1.0f);

    // Keys at 0, 0.25 and 1 over 2 s: set at once, then 0.5 s to green, then the remaining 1.5 s to blue.
    Gradient gradient;
    gradient.SetKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 1, 0, 1), 0.25f}, {Color(0, 0, 1, 1), 1.0f}},
                     {{1.0f, 0.0f}, {1.0f, 1.0f}});
    Sequence walk = SlicedFilledImageTweenExtensions::DOGradientColor(tweens, *Bar, gradient, 2.0f);
    // The first key's colour is there before any step has run.
    EXPECT_EQ(Bar->GetColor(), Color(1, 0, 0, 1));
    EXPECT_NEAR(walk.Duration(), 2.0f, 1e-4f);
    step(0.25f);
    EXPECT_NEAR(Bar->GetColor().g, 0.5f, 1e-3f);
    step(0.25f);
    // The second quarter second ended the first leg at green; 0.75 s is half of the 1.5 s leg to
    // blue.
    step(0.75f);
    EXPECT_NEAR(Bar->GetColor().g, 0.5f, 1e-3f);
    EXPECT_NEAR(Bar->GetColor().b, 0.5f, 1e-3f);
    // Killing the image's tweens stops the walk.
    EXPECT_EQ(tweens.Kill(Bar), 1);
    // Only 0.75 s of the walk was left, so a walk still running would have reached full blue here.
    step(1.0f);
    EXPECT_NEAR(Bar->GetColor().b, 0.5f, 1e-3f);
}
