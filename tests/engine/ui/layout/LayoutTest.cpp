/*
 * Checks the arithmetic of the layout groups: padding, spacing, alignment, fitted height and the
 * sharing of spare width. Each test builds a container with children, forces a layout pass without
 * running a frame, and compares the resulting rectangles in the container's local space. After
 * changing a setting, the pass has to be forced again before the results are read.
 */
#include "engine/ui/UiTestSupport.h"

#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

using namespace Engine;

namespace
{
class LayoutTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();

    // GetRect is relative to the child's own pivot, so adding the pivot's local position gives a
    // rectangle measured from the parent's pivot. Rotation and scale are not applied, so it suits
    // only children that have neither.
    static Rect LocalRectInParent(RectTransform& rect)
    {
        Vector2 p(rect.GetTransform().GetLocalPosition());
        Rect r = rect.GetRect();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
};
} // namespace

TEST_F(LayoutTest, VerticalListStacksRowsWithPaddingAndSpacingAndFitsItsHeight)
{
    // A leaderboard column: top-anchored, 300 wide, rows 40 high with 10 between them.
    RectTransform& list = MakeRect(*Root, "List", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 0});
    auto* group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. Rows are therefore 300 - 5 - 5 = 290 wide and start
    // at -150 + 5 = -145.
    group->SetPadding({5, 5, 20, 10});
    group->SetSpacing(10);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandHeight(false);
    auto* fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
    // The list is created with height 0; the fitter raises it to the 170 units that rows, gaps and
    // padding add up to.
    fitter->SetVerticalFit(FitMode::PreferredSize);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
    {
        // The 10 x 10 size is a placeholder that the group overwrites, since it controls both
        // axes.
        RectTransform& row = MakeRect(list, "Row", {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10});
        auto* element = row.GetGameObject().AddComponent<LayoutElement>();
        element->SetPreferredHeight(40);
        rows.push_back(&row);
    }
    Ui.ForceUpdateCanvases();

    EXPECT_FLOAT_EQ(list.GetRect().height, 20 + 3 * 40 + 2 * 10 + 10);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        Rect r = LocalRectInParent(*rows[static_cast<size_t>(i)]);
        // The list's pivot is its top centre: local y runs down from 0.
        EXPECT_FLOAT_EQ(r.width, 290);
        EXPECT_FLOAT_EQ(r.x, -145);
        EXPECT_FLOAT_EQ(r.height, 40);
        // Each row's top is one height and one gap below the previous one, 40 + 10 = 50: -20, -70,
        // -120.
        EXPECT_FLOAT_EQ(r.YMax(), -20.0f - static_cast<float>(i) * 50.0f);
    }

    // Hidden rows leave no gap; ignored ones are left where they are.
    rows[1]->GetGameObject().SetActive(false);
    rows[2]->GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Ui.ForceUpdateCanvases();
    // One row still takes part, so both gaps go as well: 20 + 40 + 10 = 70.
    EXPECT_FLOAT_EQ(list.GetRect().height, 20 + 40 + 10);
}

TEST_F(LayoutTest, HorizontalRowAlignsFixedSizeChildrenAndSharesFlexibleSpace)
{
    RectTransform& bar = MakeRect(*Root, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100});
    auto* group = bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(20);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    RectTransform& a = MakeRect(bar, "A", {0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 60});
    RectTransform& b = MakeRect(bar, "B", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // 180 units of content centred in 400: starts at -90.
    EXPECT_FLOAT_EQ(LocalRectInParent(a).x, -90);
    // A starts at -200 + (400 - 180) / 2 = -90, and B follows after A's 60 and the gap of 20.
    EXPECT_FLOAT_EQ(LocalRectInParent(b).x, -10);
    EXPECT_FLOAT_EQ(LocalRectInParent(b).Center().y, 0);
    // The group does not control sizes yet, so it only moves its children.
    EXPECT_EQ(a.GetSizeDelta(), Vector2(60, 60));

    // Controlled widths: the spare 320 goes to flexible children by their weights.
    group->SetChildControlWidth(true);
    a.GetGameObject().AddComponent<LayoutElement>()->SetFlexibleWidth(1);
    b.GetGameObject().AddComponent<LayoutElement>()->SetFlexibleWidth(3);
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // Neither child asks for a preferred width, so all that the gap leaves, 400 - 20 = 380, is
    // shared by weight: 380 / 4 = 95 and 3 * 95 = 285.
    EXPECT_FLOAT_EQ(a.GetRect().width, 95);
    EXPECT_FLOAT_EQ(b.GetRect().width, 285);
    // -200 + 95 + 20 + 285 = 200, so the row ends exactly at the bar's right edge.
    EXPECT_FLOAT_EQ(LocalRectInParent(b).XMax(), 200);
}
