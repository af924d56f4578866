/*
 * Draws small canvases into a 64 x 64 target and reads single pixels back, so layout, batching,
 * masking and camera placement are checked by what reaches the screen. Each test makes a camera
 * that clears to blue, attaches UiRenderer to the runtime, builds its UI tree and then runs a
 * frame. Pixel coordinates count up from the bottom-left, the same way as canvas space, so
 * expected positions follow directly from the rectangle sizes. Blue at a pixel means that no UI
 * covered it.
 */
#include "engine/render/RenderFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Mask.h"

using namespace Engine;
using RenderTesting::Describe;
using RenderTesting::Near;

namespace
{
class UiRendererTest : public RenderTesting::RenderFixture
{
protected:
    // Anchors and pivot keep their defaults, which centre the rectangle on its parent. On the
    // 64-unit canvas, size {32, 32} at {0, 0} therefore covers 16..48 on both axes.
    RectTransform& MakeRect(Component& parent, const char* name, Vector2 size, Vector2 anchored = {0, 0})
    {
        GameObject& go = _scene->CreateGameObject(name, &parent.GetTransform());
        auto* rect = go.AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(anchored);
        return *rect;
    }
};
} // namespace

TEST_F(UiRendererTest, CanvasWithImageAndTextLandsOnTheExpectedPixels)
{
    MakeCamera({0, 0, -10}, {0, 0, 1, 1});
    // ASSERT ends the test if attaching fails, because the subsystem is dereferenced further down
    // to read its draw call count.
    ASSERT_NE(UiRenderer::Attach(*_runtime), nullptr);
    GameObject& root = _scene->CreateGameObject("Canvas");
    auto* canvas = root.AddComponent<Canvas>();
    // A red 32 x 32 panel in the middle of the 64 x 64 screen, a green bold "I" on it.
    RectTransform& panelRect = MakeRect(*canvas, "Panel", {32, 32});
    panelRect.GetGameObject().AddComponent<Image>()->SetColor(Color::Red());
    RectTransform& labelRect = MakeRect(panelRect, "Label", {32, 32});
    auto* label = labelRect.GetGameObject().AddComponent<Text>();
    label->SetText("I");
    label->SetFontSize(28);
    label->SetFontStyle(FontStyle::Bold);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::Green());
    // A second panel half off a mask: only its masked part shows.
    RectTransform& clip = MakeRect(*canvas, "Clip", {10, 10}, {-27, -27});
    // The clip is centred at 32 - 27 = 5 and is 10 wide, so it covers 0..10. Its image supplies
    // the mask shape without being painted itself.
    clip.GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    clip.GetGameObject().AddComponent<Image>();
    // The offset counts from the clip's centre: 5 + 10 = 15, so the square spans 5..25 and only
    // 5..10 survives the mask.
    MakeRect(clip, "Overflow", {20, 20}, {10, 10}).GetGameObject().AddComponent<Image>()->SetColor(Color(1, 1, 0, 1));

    RunFrame();
    EXPECT_EQ(UiSystem::Ensure(*_runtime).GetScreenSize(), Vector2(kSize, kSize));
    EXPECT_GT(_runtime->GetSubsystem<UiRenderer>()->LastDrawCalls(), 0);

    EXPECT_TRUE(Near(Pixel(4, 60), 0, 0, 255)) << "scene shows around the UI: " << Describe(Pixel(4, 60));
    // Both panel samples sit close to opposite corners, clear of the letter in the middle. This
    // one also lies within the yellow square's full extent of 5..25, so red here needs the
    // clipping to work as well.
    EXPECT_TRUE(Near(Pixel(18, 18), 255, 0, 0)) << "panel: " << Describe(Pixel(18, 18));
    EXPECT_TRUE(Near(Pixel(45, 45), 255, 0, 0)) << "panel: " << Describe(Pixel(45, 45));
    EXPECT_TRUE(Near(Pixel(50, 50), 0, 0, 255)) << "outside the panel: " << Describe(Pixel(50, 50));

    // The middle of the letter's stem, from its laid-out quad.
    const TextCharacterInfo glyph = label->CharacterAt(0);
    // Min and Max are offsets from the glyph's origin, so their midpoint added to Origin gives the
    // centre of the quad in the label's local space.
    Vector2 local = glyph.Origin + (glyph.Min + glyph.Max) * 0.5f;
    Vector3 screen = labelRect.GetTransform().TransformPoint(Vector3(local, 0));
    EXPECT_TRUE(Near(Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), 0, 255, 0, 24))
        << "glyph: " << Describe(Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)));

    // The mask (at 0..10, hidden itself) lets the yellow square show inside it only.
    EXPECT_TRUE(Near(Pixel(8, 8), 255, 255, 0)) << "masked square: " << Describe(Pixel(8, 8));
    // Inside the mask but left of and below the square, which starts at 5.
    EXPECT_TRUE(Near(Pixel(2, 2), 0, 0, 255)) << "mask hides its own graphic: " << Describe(Pixel(2, 2));
    // Inside the square but beyond the mask's edge at 10, and short of the red panel that starts
    // at 16.
    EXPECT_TRUE(Near(Pixel(13, 13), 0, 0, 255)) << "clipped part: " << Describe(Pixel(13, 13));
}

TEST_F(UiRendererTest, CameraSpaceCanvasStandsInFrontOfItsCameraAndDrawsLikeAnOverlay)
{
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
    ASSERT_NE(UiRenderer::Attach(*_runtime), nullptr);
    GameObject& root = _scene->CreateGameObject("Canvas");
    auto* canvas = root.AddComponent<Canvas>();
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    // With the camera at z = -10, a plane 5 units ahead puts the canvas at z = -5, which the
    // corner check below expects.
    canvas->SetPlaneDistance(5);
    canvas->SetWorldCamera(&camera);
    RectTransform& panel = MakeRect(*canvas, "Panel", {32, 32});
    auto* image = panel.GetGameObject().AddComponent<Image>();
    image->SetColor(Color::Red());
    RunFrame();

    Vector3 corners[4];
    panel.GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].z, -5.0f, 1e-3f);
    // Corner 0 is the bottom-left one. Projecting it back through the camera must give 16, the
    // edge an overlay canvas would have, so the canvas has been scaled to fill the view at that
    // distance.
    Vector3 onScreen = camera.WorldToScreenPoint(corners[0]);
    EXPECT_NEAR(onScreen.x, 16.0f, 0.01f);
    EXPECT_NEAR(onScreen.y, 16.0f, 0.01f);
    EXPECT_TRUE(Near(Pixel(32, 32), 255, 0, 0)) << Describe(Pixel(32, 32));
    EXPECT_TRUE(Near(Pixel(4, 4), 0, 0, 255)) << Describe(Pixel(4, 4));
    // Pointer hits go through the same camera.
    EXPECT_TRUE(image->Raycast({20, 20}, canvas->EventCamera()));
    // (10, 10) lies outside the panel's 16..48, while (20, 20) above lies inside it.
    EXPECT_FALSE(image->Raycast({10, 10}, canvas->EventCamera()));
}

// Two canvases draw from one upload of both their lists; a frame whose geometry is unchanged draws the
// same, and a change of colour alone (the same number of vertices) shows in the next frame.
TEST_F(UiRendererTest, CanvasesShareOneUploadThatFollowsEveryChange)
{
    MakeCamera({0, 0, -10}, {0, 0, 1, 1});
    ASSERT_NE(UiRenderer::Attach(*_runtime), nullptr);
    auto* left = _scene->CreateGameObject("Left").AddComponent<Canvas>();
    // Centred at x = 32 - 16 = 16, this panel covers 8..24 and its counterpart on the other canvas
    // covers 40..56. The gap between them leaves x = 32 blue.
    auto* leftPanel = MakeRect(*left, "Panel", {16, 16}, {-16, 0}).GetGameObject().AddComponent<Image>();
    leftPanel->SetColor(Color::Red());
    auto* right = _scene->CreateGameObject("Right").AddComponent<Canvas>();
    right->SetSortingOrder(1);
    MakeRect(*right, "Panel", {16, 16}, {16, 0}).GetGameObject().AddComponent<Image>()->SetColor(Color::Green());

    // The first pass builds the geometry. The second changes nothing beforehand, so it checks that
    // unchanged lists are still drawn.
    for (int frame = 0; frame < 2; ++frame)
    {
        RunFrame();
        EXPECT_TRUE(Near(Pixel(16, 32), 255, 0, 0)) << "frame " << frame << ": " << Describe(Pixel(16, 32));
        EXPECT_TRUE(Near(Pixel(48, 32), 0, 255, 0)) << "frame " << frame << ": " << Describe(Pixel(48, 32));
        EXPECT_TRUE(Near(Pixel(32, 32), 0, 0, 255)) << "frame " << frame << ": " << Describe(Pixel(32, 32));
    }
    leftPanel->SetColor(Color(1, 1, 0, 1));
    RunFrame();
    EXPECT_TRUE(Near(Pixel(16, 32), 255, 255, 0)) << Describe(Pixel(16, 32));
    // The right canvas was not touched, so its part of the shared upload has to survive the update
    // of the left one.
    EXPECT_TRUE(Near(Pixel(48, 32), 0, 255, 0)) << Describe(Pixel(48, 32));
}
