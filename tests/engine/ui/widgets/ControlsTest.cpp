/*
 * Slider, Toggle and InputField are driven both through their setters and through injected taps,
 * text and keys, and are judged by their value, the events they raise and the graphics they
 * control. The handlers append to vectors local to the test, and clearing one between steps lets a
 * comparison cover just the next step's events and their order. Injected text and keys are
 * followed by Frame() before the result is checked, since the field handles them when a frame
 * runs.
 */
#include "engine/ui/UiTestSupport.h"

#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

#include <string>
#include <vector>

using namespace Engine;
using testing::ElementsAre;

namespace
{
class ControlsTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();

    Toggle& MakeToggle(const char* name, Vector2 at, ToggleGroup* group, std::vector<std::string>& log)
    {
        Image& box = MakeImage(*Root, name, {40, 40}, at);
        Image& check = MakeImage(box, "Check", {30, 30});
        auto* toggle = box.GetGameObject().AddComponent<Toggle>();
        toggle->SetGraphic(&check);
        toggle->SetGroup(group);
        // Both `log` and the characters behind `name` are only referred to, so they must still
        // exist whenever the toggle raises its event. Subscribing after SetGroup leaves out
        // anything raised by joining the group.
        toggle->OnValueChanged += [&log, name](bool on) { log.push_back(std::string(name) + (on ? ":on" : ":off")); };
        return *toggle;
    }
};
} // namespace

TEST_F(ControlsTest, SliderClampsRoundsAndRaisesOnChange)
{
    Image& track = MakeImage(*Root, "Track", {200, 20});
    // Its anchors alone size the fill, since the size delta is zero; the slider shows its value by
    // moving the right anchor.
    RectTransform& fill = MakeRect(track, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* slider = track.GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(&fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> changes;
    slider->OnValueChanged += [&](float v) { changes.push_back(v); };

    struct Case
    {
        float Set;
        float Value;
    };
    // Whole numbers round half to even, like the debug panel's sliders expect.
    const Case cases[] = {{3.4f, 3}, {3.5f, 4}, {2.5f, 2}, {12, 10}, {-1, 0}, {7.49f, 7}};
    // Each expected value differs from the one before, so each set raises an event and the list
    // below holds them all. 12 and -1 land on the ends of the range.
    for (const Case& c : cases)
    {
        slider->SetValue(c.Set);
        EXPECT_EQ(slider->GetValue(), c.Value) << "set " << c.Set;
    }
    EXPECT_THAT(changes, ElementsAre(3, 4, 2, 10, 0, 7));

    // No event for no change, nor when asked not to.
    changes.clear();
    // The value is 7 by now and 7.2 rounds to it, so nothing changes. The quiet set to 5 still
    // moves the fill, to 5/10.
    slider->SetValue(7.2f);
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(fill.GetAnchorMax().x, 0.5f);

    // Narrowing the range pulls the value in, and says so.
    slider->SetMaxValue(4);
    EXPECT_EQ(slider->GetValue(), 4);
    EXPECT_THAT(changes, ElementsAre(4));

    // Fractions stay when whole numbers are off.
    slider->SetWholeNumbers(false);
    slider->SetValue(1.25f);
    EXPECT_EQ(slider->GetValue(), 1.25f);
    EXPECT_NEAR(slider->GetNormalizedValue(), 1.25f / 4.0f, 1e-6f);

    // Pressing three quarters along the track sets three quarters of the range.
    Tap(ScreenOf(track.GetRectTransform(), {50, 0}));
    EXPECT_NEAR(slider->GetValue(), 3.0f, 1e-4f);
    EXPECT_NEAR(fill.GetAnchorMax().x, 0.75f, 1e-4f);
}

TEST_F(ControlsTest, TogglesFlipNotifyAndStayExclusiveInAGroup)
{
    std::vector<std::string> log;
    Toggle& solo = MakeToggle("Solo", {-200, 0}, nullptr, log);
    Frame();
    Tap(ScreenOf(*solo.GetGameObject().GetComponent<RectTransform>()));
    EXPECT_TRUE(solo.GetIsOn());
    EXPECT_TRUE(solo.GetGraphic()->IsEnabled());
    solo.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(solo.GetGraphic()->IsEnabled());
    // One entry, from the tap; the quiet switch-off hid the check mark without an event.
    EXPECT_THAT(log, ElementsAre("Solo:on"));

    log.clear();
    GameObject& groupObject = PersistentScene().CreateGameObject("Group", &Root->GetTransform());
    auto* group = groupObject.AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", {0, 0}, group, log);
    Toggle& b = MakeToggle("B", {100, 0}, group, log);
    Frame(); // the group's start turns the first on
    EXPECT_TRUE(a.GetIsOn());
    EXPECT_FALSE(b.GetIsOn());
    EXPECT_THAT(log, ElementsAre("A:on"));

    log.clear();
    Tap(ScreenOf(*b.GetGameObject().GetComponent<RectTransform>()));
    // The old toggle reports off before the new one reports on, and the order is part of the
    // check.
    EXPECT_THAT(log, ElementsAre("A:off", "B:on"));
    EXPECT_FALSE(a.GetGraphic()->IsEnabled());

    // The last one on stays on unless the group allows none.
    log.clear();
    b.SetIsOn(false);
    EXPECT_TRUE(b.GetIsOn());
    EXPECT_TRUE(log.empty());
    group->SetAllowSwitchOff(true);
    b.SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_THAT(log, ElementsAre("B:off"));

    // Quietly switching one on still turns the other off, quietly.
    log.clear();
    // Switching off is still allowed here, which does not loosen the rule that two cannot be on
    // together.
    b.SetIsOn(true);
    a.SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b.GetIsOn());
    EXPECT_THAT(log, ElementsAre("B:on"));
}

TEST_F(ControlsTest, InputFieldEditsWithinItsLimitAndReportsTheEnd)
{
    Image& box = MakeImage(*Root, "Name", {300, 40});
    RectTransform& labelRect = MakeRect(box, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* label = labelRect.GetGameObject().AddComponent<Text>();
    RectTransform& placeholderRect = MakeRect(box, "Placeholder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* placeholder = placeholderRect.GetGameObject().AddComponent<Text>();
    auto* field = box.GetGameObject().AddComponent<InputField>();
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    std::vector<std::string> changes, ends;
    field->OnValueChanged += [&](const std::string& t) { changes.push_back(t); };
    field->OnEndEdit += [&](const std::string& t) { ends.push_back(t); };

    field->SetTextWithoutNotify("Pidge");
    EXPECT_EQ(label->GetText(), "Pidge");
    EXPECT_FALSE(placeholder->IsEnabled());
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(placeholder->IsEnabled());
    EXPECT_TRUE(changes.empty());

    // Typing goes nowhere until the field is tapped.
    Ui.Events().InjectTextInput("abc");
    Frame();
    EXPECT_EQ(field->GetText(), "");
    Tap(ScreenOf(box.GetRectTransform()));
    ASSERT_TRUE(field->IsFocused());
    // The literal is split because a hex escape takes in every hex digit that follows, and the d
    // would become part of `\xB1`.
    Ui.Events().InjectTextInput("Bi\xC3\xB1"
                                "dy!!");
    Frame();
    EXPECT_EQ(field->GetText(), "Bi\xC3\xB1"
                                "dy"); // five characters, the n-tilde counts once
    Input.InjectKey("backspace", true);
    Frame();
    Input.InjectKey("backspace", false);
    Frame();
    EXPECT_EQ(field->GetText(), "Bi\xC3\xB1"
                                "d");
    // All the text typed in one frame makes a single event, and the quiet sets before it none.
    EXPECT_THAT(changes, ElementsAre("Bi\xC3\xB1"
                                     "dy",
                                     "Bi\xC3\xB1"
                                     "d"));
    // A key let go before the frame that sees it still counts.
    Input.InjectKey("backspace", true);
    Input.InjectKey("backspace", false);
    Frame();
    EXPECT_EQ(field->GetText(), "Bi\xC3\xB1");

    Input.InjectKey("enter", true);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("Bi\xC3\xB1"));

    // Markup typed in shows as typed.
    field->SetText("<b>");
    // With rich text on, `<b>` would be read as a tag and show nothing; the field has it off on
    // its label, so three characters appear.
    EXPECT_FALSE(label->GetRichText());
    EXPECT_EQ(label->CharacterCount(), 3);
}
