/*
 * Injects touches and mouse input and checks which objects receive pointer events, in what order,
 * and what buttons and scroll views make of them. Recorder components on the panels append to one
 * list through a global pointer, which the fixture aims at its own vector for the length of a
 * test. Most tests inject, run a frame so the events are delivered, then compare the list,
 * clearing it between steps. Geometry is in screen pixels on an 800 x 600 screen.
 */
#include "engine/ui/UiTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Mask.h"
#include "engine/ui/widgets/ScrollRect.h"

#include <string>
#include <vector>

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Recorders are created by AddComponent and get no reference to the fixture, so they reach its
// list through this pointer. It is set in SetUp and dereferenced without a check, so it has to
// point to a live vector whenever events can arrive.
std::vector<std::string>* gEvents = nullptr;

// Writes "Object:event" for every pointer event it gets.
class PointerRecorder : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler
{
public:
    // Builds entries such as "Front:down". The pointer id kept is that of the latest event of
    // whatever kind.
    void Record(const char* what, const PointerEventData& data)
    {
        gEvents->push_back(GetGameObject().GetName() + ":" + what);
        LastPointerId = data.PointerId;
    }
    // The handlers append as they are called, so the order of the list is the order of delivery.
    void OnPointerEnter(PointerEventData& d) override { Record("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Record("exit", d); }
    void OnPointerDown(PointerEventData& d) override { Record("down", d); }
    void OnPointerUp(PointerEventData& d) override { Record("up", d); }
    void OnPointerClick(PointerEventData& d) override { Record("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Record("beginDrag", d); }
    void OnDrag(PointerEventData& d) override { Record("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Record("endDrag", d); }
    int LastPointerId = 0;
};

// Members are initialised in declaration order, so Root must stay above the panels that are built
// under it. Back covers 200..600 by 100..500 and Front covers 400..500 by 250..350. Front is
// created later and is hit first where they overlap.
class EventSystemTest : public TestSupport::UiFixture
{
protected:
    std::vector<std::string> Events;
    Canvas* Root = &MakeCanvas();
    // Back panel 400 x 400 at the centre, a front panel 100 x 100 on it (right of centre).
    Image* Back = &MakeImage(*Root, "Back", {400, 400});
    Image* Front = &MakeImage(*Root, "Front", {100, 100}, {50, 0});
    // The centre of Front, which is also inside Back.
    const Vector2 OnBoth{450, 300};
    const Vector2 OnBackOnly{250, 300};

    // The base call sets the screen size that the positions depend on. The list is hooked up
    // before the recorders exist, and the closing frame lets the new tree settle before a test
    // injects anything.
    void SetUp() override
    {
        UiFixture::SetUp();
        gEvents = &Events;
        Back->GetGameObject().AddComponent<PointerRecorder>();
        Front->GetGameObject().AddComponent<PointerRecorder>();
        Frame();
    }
    void TearDown() override { gEvents = nullptr; }
};
} // namespace

TEST_F(EventSystemTest, TapReachesTheTopmostTargetOnly)
{
    // A lifted finger no longer hovers over anything, so a touch ends with an exit after its
    // click. Back is under the same point but hears nothing.
    Tap(OnBoth, 3);
    EXPECT_THAT(Events, ElementsAre("Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"));
    EXPECT_EQ(Front->GetGameObject().GetComponent<PointerRecorder>()->LastPointerId, 3);

    Events.clear();
    Tap(OnBackOnly);
    EXPECT_THAT(Events, ElementsAre("Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"));

    // Released somewhere else: the pressed object hears the release but there is no click.
    Events.clear();
    Input.InjectTouchDown(1, OnBoth);
    Frame();
    // The point (700, 50) is outside both panels. The move makes Front lose the hover and starts a
    // drag, yet Front stays the pressed object, so it still gets the release and the end of the
    // drag.
    Input.InjectTouchMove(1, {700, 50});
    Frame();
    Input.InjectTouchUp(1, {700, 50});
    Frame();
    EXPECT_THAT(Events, ElementsAre("Front:enter", "Front:down", "Front:exit", "Front:beginDrag", "Front:drag",
                                    "Front:up", "Front:endDrag"));
}

TEST_F(EventSystemTest, GroupsFlagsAndMasksLetPointersThrough)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Setup;
        const char* Receiver; // of a tap on the overlap, or "" for none
    };
    // A single group on Front is shared by the whole table. The setups capture by reference and
    // run later, inside the loop.
    CanvasGroup* group = Front->GetGameObject().AddComponent<CanvasGroup>();
    const std::vector<Case> cases = {
        {"front blocks", [&] {}, "Front"},
        {"group lets pointers through", [&] { group->SetBlocksRaycasts(false); }, "Back"},
        {"a disabled group has no say", [&] { group->SetEnabled(false); }, "Front"},
        {"transparent groups still block", [&] { group->SetAlpha(0.0f); }, "Front"},
        {"not a raycast target", [&] { Front->SetRaycastTarget(false); }, "Back"},
        {"inactive front", [&] { Front->GetGameObject().SetActive(false); }, "Back"},
        {"group above both", [&] { Root->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case starts from the same state, whatever the one before it changed. Groups found
        // on the root are destroyed because the last case adds one there.
        group->SetEnabled(true);
        group->SetBlocksRaycasts(true);
        group->SetAlpha(1.0f);
        Front->SetRaycastTarget(true);
        Front->GetGameObject().SetActive(true);
        for (CanvasGroup* g : Root->GetGameObject().GetComponents<CanvasGroup>())
            Object::Destroy(g);
        // Lets the resets and the destruction take effect before this case's own change is
        // applied.
        Frame();
        c.Setup();
        Events.clear();
        Tap(OnBoth);
        if (std::string(c.Receiver).empty())
            EXPECT_THAT(Events, IsEmpty());
        else
            EXPECT_THAT(Events, testing::Contains(std::string(c.Receiver) + ":click"));
        // A full tap gives five events: enter, down, up, click and exit. The exact total shows
        // that the other panel heard nothing.
        EXPECT_EQ(Events.size(), std::string(c.Receiver).empty() ? 0u : 5u);
    }
}

TEST_F(EventSystemTest, MasksClipHitsAndHigherCanvasesWin)
{
    // A child of the front panel hanging out to the right, beyond a mask on the front panel.
    Image& tab = MakeImage(*Front, "Tab", {100, 20}, {90, 0});
    tab.GetGameObject().AddComponent<PointerRecorder>();
    Front->GetGameObject().AddComponent<Mask>();
    Frame();
    Tap({495, 300}); // inside the front panel and the tab
    EXPECT_THAT(Events, testing::Contains("Tab:click"));
    Events.clear();
    Tap({570, 300}); // on the tab, outside the mask: the back panel takes it
    EXPECT_THAT(Events, testing::Contains("Back:click"));
    EXPECT_THAT(Events, testing::Not(testing::Contains("Tab:click")));

    // A pop-up canvas sorted above takes taps first, wherever it is in the scene.
    Canvas& popup = MakeCanvas("Popup", 10);
    Image& dialog = MakeImage(popup, "Dialog", {200, 200});
    dialog.GetGameObject().AddComponent<PointerRecorder>();
    Frame();
    Events.clear();
    Tap(OnBoth);
    EXPECT_THAT(Events, ElementsAre("Dialog:enter", "Dialog:down", "Dialog:up", "Dialog:click", "Dialog:exit"));
    // Without a raycaster a canvas draws but takes nothing.
    Object::Destroy(popup.GetGameObject().GetComponent<GraphicRaycaster>());
    Frame();
    Events.clear();
    Tap(OnBoth);
    EXPECT_THAT(Events, testing::Contains("Front:click"));
}

TEST_F(EventSystemTest, TellsGameplayWhichTouchesAreOverTheUi)
{
    EventSystem& events = Ui.Events();
    // No frame runs between the injections and the queries: gameplay code can ask about a touch as
    // soon as it is injected.
    Input.InjectTouchDown(11, OnBoth);
    Input.InjectTouchDown(12, {780, 580});
    EXPECT_TRUE(events.IsPointerOverUI(11));
    EXPECT_FALSE(events.IsPointerOverUI(12));
    // An id that never touched the screen counts as not over the UI.
    EXPECT_FALSE(events.IsPointerOverUI(99));
    EXPECT_TRUE(events.IsScreenPointOverUI(OnBackOnly));
    std::vector<RaycastResult> hits;
    // Hits are listed front to back. The count is asserted first because the entries are then
    // indexed.
    events.RaycastAll(OnBoth, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Object.Get(), &Front->GetGameObject());
    EXPECT_EQ(hits[1].Object.Get(), &Back->GetGameObject());
    EXPECT_EQ(hits[0].Object->GetLayer(), 0);

    // The mouse is pointer -1.
    Input.InjectMouseMove(OnBackOnly);
    EXPECT_TRUE(events.IsPointerOverUI(PointerEventData::MousePointerId));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable)
{
    auto* button = Front->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick += [&] { ++clicks; };
    Tap(OnBoth);
    EXPECT_EQ(clicks, 1);

    // A non-interactable group above still blocks the tap but the button stays quiet.
    CanvasGroup* group = Root->GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(OnBoth);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    group->SetInteractable(true);

    // Pressed tint while held, disabled tint when not interactable.
    Input.InjectTouchDown(4, OnBoth);
    Frame();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    // The tint must have reached the pressed colour exactly after the single frame of the press.
    EXPECT_EQ(Front->GetTintColor(), button->GetColors().PressedColor);
    Input.InjectTouchUp(4, OnBoth);
    Frame();
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(false);
    // Read without running a frame, so the change of state has to apply the tint at once.
    EXPECT_EQ(Front->GetTintColor(), button->GetColors().DisabledColor);
    Tap(OnBoth);
    EXPECT_EQ(clicks, 2);
}

// Press and release are queued before the same frame, so looking only at the final input state
// would miss the click. The cases check that queued input is replayed step by step, in the order
// it was injected.
TEST_F(EventSystemTest, PressAndReleaseWithinOneFrameClickTheButtonUnderThePointer)
{
    auto* button = Front->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick += [&] { ++clicks; };
    const Vector2 away{700, 50};
    // Carries no position: the click happens wherever the latest mouse move put the pointer.
    auto click = [&]
    {
        Input.InjectMouseButton(0, true);
        Input.InjectMouseButton(0, false);
    };
    struct Case
    {
        const char* Name;
        std::function<void()> Inject;
        int Clicks;
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases = {
        {"mouse click",
         [&]
         {
             // Unlike a finger, the mouse stays over Front after the release, so no exit is
             // expected.
             Input.InjectMouseMove(OnBoth);
             click();
         },
         1,
         {"Front:enter", "Front:down", "Front:up", "Front:click"}},
        {"two mouse clicks",
         [&]
         {
             // The pointer does not leave between the clicks, so enter comes once while down, up
             // and click come twice.
             Input.InjectMouseMove(OnBoth);
             click();
             click();
         },
         2,
         {"Front:enter", "Front:down", "Front:up", "Front:click", "Front:down", "Front:up", "Front:click"}},
        {"click, then the mouse leaves",
         [&]
         {
             // The click must use the position at the time of the press, not where the mouse ends
             // up that frame. The later move adds only the exit.
             Input.InjectMouseMove(OnBoth);
             click();
             Input.InjectMouseMove(away);
         },
         1,
         {"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}},
        {"touch tap",
         [&]
         {
             Input.InjectTouchDown(9, OnBoth);
             Input.InjectTouchUp(9, OnBoth);
         },
         1,
         {"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}},
        {"taps of two fingers",
         [&]
         {
             // The second finger's whole tap is nested inside the first one's, and the events
             // interleave the same way. Back has no Button, so only one click is counted although
             // both panels record one.
             Input.InjectTouchDown(1, OnBoth);
             Input.InjectTouchDown(2, OnBackOnly);
             Input.InjectTouchUp(2, OnBackOnly);
             Input.InjectTouchUp(1, OnBoth);
         },
         1,
         {"Front:enter", "Front:down", "Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit", "Front:up",
          "Front:click", "Front:exit"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The mouse rests away from the panels between cases.
        Input.InjectMouseMove(away);
        Frame();
        Events.clear();
        clicks = 0;
        c.Inject();
        Frame();
        EXPECT_EQ(clicks, c.Clicks);
        EXPECT_EQ(Events, c.Events);
        EXPECT_NE(button->CurrentSelectionState(), SelectionState::Pressed) << "nothing stays pressed";
    }
}

TEST_F(EventSystemTest, ScrollViewTakesTheDragFromAButtonInside)
{
    // A 200 x 200 viewport over the back panel with 600-unit-tall content holding a button.
    RectTransform& viewport =
        MakeRect(*Root, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {-100, 0});
    // The image gives the mask its shape and also catches touches that miss the item, since the
    // content has no graphic of its own.
    viewport.GetGameObject().AddComponent<Image>();
    viewport.GetGameObject().AddComponent<Mask>();
    auto* scroll = viewport.GetGameObject().AddComponent<ScrollRect>();
    // Stretched to the viewport's width and hung from its top edge, so an anchored y of 0 shows
    // the top of the content and larger values scroll down.
    RectTransform& content = MakeRect(viewport, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 600});
    scroll->SetContent(&content);
    scroll->SetHorizontal(false);
    Image& item = MakeImage(content, "Item", {150, 50});
    // MakeImage anchors to the parent's centre. Moving the anchors to the top centre makes the -50
    // count from the content's top edge, which puts the item's centre at (300, 350) on screen.
    item.GetRectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    item.GetRectTransform().SetAnchoredPosition({0, -50});
    auto* button = item.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick += [&] { ++clicks; };
    Frame();
    Vector2 onItem = ScreenOf(item.GetRectTransform());

    Input.InjectTouchDown(2, onItem);
    Frame();
    Input.InjectTouchMove(2, onItem + Vector2(0, 60));
    Frame();
    Input.InjectTouchUp(2, onItem + Vector2(0, 60));
    Frame();
    // The button handles no drags, so the drag goes to the scroll view above it, and the release
    // must not count as a click even though the press began on the button.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.GetAnchoredPosition().y, 60.0f, 1e-3f);
    // The content can travel 600 - 200 = 400 units and 1 means the top, so 60 units down gives 1 -
    // 0.15 = 0.85.
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1.0f - 60.0f / 400.0f, 1e-4f);

    // Clamped: content never uncovers the viewport.
    Input.InjectTouchDown(2, onItem);
    Frame();
    Input.InjectTouchMove(2, onItem + Vector2(0, -500));
    Frame();
    Input.InjectTouchUp(2, onItem + Vector2(0, -500));
    Frame();
    EXPECT_NEAR(content.GetAnchoredPosition().y, 0.0f, 1e-3f);
    scroll->SetNormalizedPosition({0, 0});
    // Normalized 0 is the bottom: the full travel of 400 units.
    EXPECT_NEAR(content.GetAnchoredPosition().y, 400.0f, 1e-3f);
}
