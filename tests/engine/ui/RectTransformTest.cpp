#include "UiTestSupport.h"

#include "engine/ui/RectTransformUtility.h"

using namespace Engine;

namespace
{
class RectTransformTest : public TestSupport::UiFixture
{
protected:
    static void ExpectCorners(const RectTransform& rect, Vector2 min, Vector2 max)
    {
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, min.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, min.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, max.x, 1e-3f);
        EXPECT_NEAR(corners[2].y, max.y, 1e-3f);
    }
};
} // namespace

TEST_F(RectTransformTest, AnchorsAndPivotsFollowTheScalerAtTwoResolutions)
{
    Canvas& canvas = MakeCanvas();
    auto* scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920.0f, 1080.0f});
    // Top-right badge 20 units in from the corner, bottom strip stretched with 10-unit margins,
    // and a centred panel moved up by 100.
    RectTransform& badge = MakeRect(canvas, "Badge", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -20});
    RectTransform& strip = MakeRect(canvas, "Strip", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 50}, {0, 10});
    RectTransform& panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {0, 100});

    struct Case
    {
        const char* Name;
        Vector2 Screen;
        float Match;
        float Scale;
    };
    const Case cases[] = {
        {"reference size", {1920, 1080}, 0.0f, 1.0f},
        {"half size", {960, 540}, 0.0f, 0.5f},
        {"wider screen, match width", {2400, 1080}, 0.0f, 1.25f},
        {"wider screen, match height", {2400, 1080}, 1.0f, 1.0f},
        // Halfway in log space: sqrt(1.25 * 1.0).
        {"wider screen, match between", {2400, 1080}, 0.5f, 1.118034f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        scaler->SetMatchWidthOrHeight(c.Match);
        Ui.SetScreenSize(c.Screen);
        Ui.ForceUpdateCanvases();
        const float s = c.Scale;
        EXPECT_NEAR(canvas.GetScaleFactor(), s, 1e-4f);
        ExpectCorners(canvas.GetRectTransform(), {0, 0}, c.Screen);
        ExpectCorners(badge, {c.Screen.x - 220 * s, c.Screen.y - 120 * s}, {c.Screen.x - 20 * s, c.Screen.y - 20 * s});
        ExpectCorners(strip, {10 * s, 10 * s}, {c.Screen.x - 10 * s, 60 * s});
        Vector2 centre = c.Screen * 0.5f + Vector2(0, 100 * s);
        ExpectCorners(panel, centre - Vector2(200, 150) * s, centre + Vector2(200, 150) * s);
        // Anchored positions are the authored ones at every size.
        EXPECT_EQ(badge.GetAnchoredPosition(), Vector2(-20, -20));
    }
}

TEST_F(RectTransformTest, AnchoredPositionSurvivesParentChangesAndFollowsLocalMoves)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& parent = MakeRect(canvas, "Parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    RectTransform& child = MakeRect(parent, "Child", {1, 0}, {1, 0}, {0.5f, 0.5f}, {20, 20}, {-10, 10});
    Ui.ForceUpdateCanvases();
    EXPECT_EQ(Vector2(child.GetTransform().GetLocalPosition()), Vector2(90, -90));

    // The parent grows and moves its pivot: the child stays 10 in from its bottom-right corner.
    parent.SetSizeDelta({400, 100});
    parent.SetPivot({0, 0});
    EXPECT_EQ(child.GetAnchoredPosition(), Vector2(-10, 10));
    EXPECT_EQ(Vector2(child.GetTransform().GetLocalPosition()), Vector2(390, 10));

    // Moving the transform (as a tween would) moves the anchored position with it.
    child.GetTransform().SetLocalPosition({300, 50, 0});
    EXPECT_EQ(child.GetAnchoredPosition(), Vector2(-100, 50));

    // Offsets set the corners relative to the anchors.
    child.SetOffsetMin({-50, 0});
    child.SetOffsetMax({-10, 30});
    Vector3 corners[4];
    child.GetLocalCorners(corners);
    EXPECT_EQ(child.GetRect().Size(), Vector2(40, 30));
    EXPECT_EQ(child.GetOffsetMin(), Vector2(-50, 0));
    EXPECT_EQ(child.GetOffsetMax(), Vector2(-10, 30));
}

TEST_F(RectTransformTest, TheSyncWalkReachesChildrenThatGainARectangleOrTakeAnothersPlace)
{
    // The canvas keeps the rectangles of its children between updates; a child that gets one late and
    // a child that replaces another at the same index must both follow the screen from then on.
    Canvas& canvas = MakeCanvas();
    GameObject& plain = PersistentScene().CreateGameObject("Plain", &canvas.GetTransform());
    Ui.ForceUpdateCanvases();
    auto* late = plain.AddComponent<RectTransform>();
    late->SetAnchors({1, 1}, {1, 1});
    late->SetAnchoredPosition({-10, -10});
    EXPECT_EQ(Vector2(plain.GetTransform().GetLocalPosition()), Vector2(390, 290));
    Ui.SetScreenSize({1000, 500});
    Ui.ForceUpdateCanvases();
    EXPECT_EQ(Vector2(plain.GetTransform().GetLocalPosition()), Vector2(490, 240));

    Object::Destroy(&plain);
    Frame();
    ASSERT_EQ(canvas.GetTransform().ChildCount(), 0);
    RectTransform& next = MakeRect(canvas, "Next", {0, 0}, {0, 0}, {0.5f, 0.5f}, {20, 20}, {10, 10});
    Ui.ForceUpdateCanvases();
    EXPECT_EQ(Vector2(next.GetTransform().GetLocalPosition()), Vector2(-490, -240));
    Ui.SetScreenSize({800, 600});
    Ui.ForceUpdateCanvases();
    EXPECT_EQ(Vector2(next.GetTransform().GetLocalPosition()), Vector2(-390, -290));
}

TEST_F(RectTransformTest, ScreenPointsMapToLocalPointsAndFailEdgeOn)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0});
    Ui.ForceUpdateCanvases();
    // Pivot at the lower-left corner, which sits at the screen centre (400, 300).
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {410, 320}, nullptr, local));
    EXPECT_NEAR(local.x, 10.0f, 1e-3f);
    EXPECT_NEAR(local.y, 20.0f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel, {499, 349}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, {501, 320}, nullptr));

    // Rotated 90 degrees about z and scaled twice: screen (380, 320) is 10 along local x, 10 along -y.
    panel.GetTransform().SetLocalEulerAngles({0, 0, 90});
    panel.GetTransform().SetLocalScale({2, 2, 1});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {380, 320}, nullptr, local));
    EXPECT_NEAR(local.x, 10.0f, 1e-3f);
    EXPECT_NEAR(local.y, 10.0f, 1e-3f);

    // Turned edge-on to the screen there is no point to give.
    panel.GetTransform().SetLocalEulerAngles({0, 90, 0});
    local = {123, 456};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {400, 300}, nullptr, local));
    EXPECT_EQ(local, Vector2(123, 456));
}
