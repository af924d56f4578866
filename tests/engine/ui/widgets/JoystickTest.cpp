#include "engine/ui/UiTestSupport.h"

#include "engine/ui/widgets/Joystick.h"

using namespace Engine;

namespace
{
class JoystickTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();
    // A touch zone over the left of the screen with a 200 x 200 stick (radius 100) at (200, 300).
    Image* Zone = &MakeImage(*Root, "Zone", {400, 600}, {-200, 0});
    RectTransform* Background = &MakeRect(*Zone, "Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    RectTransform* Handle = &MakeRect(*Background, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80});
    Joystick* Stick = nullptr;

    void SetUp() override
    {
        UiFixture::SetUp();
        Stick = Zone->GetGameObject().AddComponent<Joystick>();
        Stick->SetBackground(Background);
        Stick->SetHandle(Handle);
        Frame();
    }
    void Hold(int64_t finger, Vector2 at)
    {
        Input.InjectTouchDown(finger, at);
        Frame();
    }
    void Move(int64_t finger, Vector2 to)
    {
        Input.InjectTouchMove(finger, to);
        Frame();
    }
};
} // namespace

TEST_F(JoystickTest, InputIsTheOffsetInRadiiBeyondTheDeadZone)
{
    const Vector2 centre{200, 300};
    Hold(1, centre + Vector2(0, 250));
    // Two and a half radii up reads 2.5 (enough to boost a flight), while the handle stops at the rim.
    EXPECT_NEAR(Stick->Vertical(), 2.5f, 1e-4f);
    EXPECT_NEAR(Stick->Horizontal(), 0.0f, 1e-4f);
    EXPECT_NEAR(Handle->GetAnchoredPosition().y, 100.0f, 1e-3f);

    Move(1, centre + Vector2(50, -20));
    EXPECT_NEAR(Stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(Stick->Vertical(), -0.2f, 1e-4f);

    // A second finger does not take the stick over.
    Hold(2, centre + Vector2(-90, 0));
    EXPECT_NEAR(Stick->Horizontal(), 0.5f, 1e-4f);
    Input.InjectTouchUp(2, centre);
    Frame();
    EXPECT_TRUE(Stick->IsHeld());

    Stick->SetDeadZone(0.1f);
    Move(1, centre + Vector2(5, 5));
    EXPECT_EQ(Stick->Direction(), Vector2(0, 0));

    Input.InjectTouchUp(1, centre);
    Frame();
    EXPECT_FALSE(Stick->IsHeld());
    EXPECT_EQ(Handle->GetAnchoredPosition(), Vector2(0, 0));

    // Limited sticks stop at length 1.
    Stick->SetLimitToUnitLength(true);
    Hold(3, centre + Vector2(0, 250));
    EXPECT_NEAR(Stick->Vertical(), 1.0f, 1e-4f);
}

TEST_F(JoystickTest, SnappingAndAxisOptions)
{
    const Vector2 centre{200, 300};
    Stick->SetSnap(true, true);
    struct Case
    {
        Vector2 Offset;
        Vector2 Direction;
    };
    const Case cases[] = {
        {{70, 70}, {1, 1}}, // diagonal
        {{90, 10}, {1, 0}}, // near the x axis
        {{-10, -90}, {0, -1}},
        {{-60, 40}, {-1, 1}}, // 56 degrees from up: both
    };
    for (const Case& c : cases)
    {
        Hold(1, centre + c.Offset);
        EXPECT_EQ(Stick->Direction(), c.Direction) << c.Offset.x << ", " << c.Offset.y;
        Input.InjectTouchUp(1, centre);
        Frame();
    }
    Stick->SetSnap(false, false);
    Stick->SetAxisOptions(JoystickAxisOptions::Horizontal);
    Hold(1, centre + Vector2(30, 80));
    EXPECT_EQ(Stick->Direction(), Vector2(0.3f, 0.0f));
}
