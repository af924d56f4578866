/*
 * Checks two small HUD components, each added to the same 200 x 200 image on a test canvas. The
 * looper test steps frames and reads the image's alpha, while the panel button test injects
 * touches and counts the events they raise.
 */
#include "engine/ui/UiTestSupport.h"

#include "UI/HUD/ImageAlphaLooper.h"
#include "UI/HUD/PanelButton.h"

#include "engine/ui/events/PointerEventData.h"

using namespace Engine;

namespace
{
class HudWidgetsTest : public TestSupport::UiFixture
{
protected:
    // Members initialise in declaration order, so Root has to stay above Art, which is made on it.
    Canvas* Root = &MakeCanvas();
    Image* Art = &MakeImage(*Root, "Art", {200, 200});
    Vector2 Centre() const { return ScreenOf(*Art->GetGameObject().GetComponent<RectTransform>()); }
};
} // namespace

TEST_F(HudWidgetsTest, TheAlphaLooperRisesToItsEndAtHalfACycleAndFallsBack)
{
    auto* looper = Art->GetGameObject().AddComponent<ImageAlphaLooper>();
    Frames(30);
    EXPECT_NEAR(Art->GetColor().a, 1.0f, 0.02f);
    Frames(30);
    EXPECT_NEAR(Art->GetColor().a, 0.2f, 0.02f);
    // A quarter of the 60-frame cycle: halfway up from 0.2 to 1.0 is 0.6.
    Frames(15);
    EXPECT_NEAR(Art->GetColor().a, 0.6f, 0.02f);
    // Stopping at 0.6 puts the alpha back to its start of 0.2 instead of freezing it where it was.
    looper->Stop();
    Frames(10);
    EXPECT_NEAR(Art->GetColor().a, 0.2f, 1e-4f);
    looper->SetSpeed(0.0f); // floored, so a playing looper never stalls on a zero speed
    looper->Play();
    Frames(60);
    EXPECT_GT(Art->GetColor().a, 0.2f);
}

TEST_F(HudWidgetsTest, APanelButtonBelongsToTheFingerThatPressedIt)
{
    auto* panel = Art->GetGameObject().AddComponent<PanelButton>();
    int pressed = 0, unpressed = 0;
    panel->Pressed += [&](PointerEventData&) { ++pressed; };
    panel->UnPressed += [&](PointerEventData&) { ++unpressed; };
    Frame();
    Tap(Centre());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(unpressed, 1);

    Input.InjectTouchDown(1, Centre());
    Frame();
    Input.InjectTouchDown(2, Centre() + Vector2(10.0f, 0.0f));
    Frame();
    Input.InjectTouchUp(2, Centre() + Vector2(10.0f, 0.0f));
    Frame();
    // The second finger neither presses again nor, lifted, ends the first one's press.
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(panel->IsPressed());
    Input.InjectTouchUp(1, Centre());
    Frame();
    EXPECT_FALSE(panel->IsPressed());
    // Kept as a baseline, so that the slide below is judged only by whether it adds to the count.
    const int afterHold = unpressed;

    // Slid off before lifting: no UnPressed.
    Input.InjectTouchDown(3, Centre());
    Frame();
    Input.InjectTouchMove(3, Centre() + Vector2(400.0f, 0.0f));
    Frame();
    Input.InjectTouchUp(3, Centre() + Vector2(400.0f, 0.0f));
    Frame();
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(unpressed, afterHold);
    EXPECT_FALSE(panel->IsPressed());
}
