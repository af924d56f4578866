/*
 * Checks how raw input becomes action values and events. Keys, mouse, touches and window events
 * are fed into the InputSystem, and the next frame applies them in order to the actions of the
 * enabled assets. Actions then raise started, performed and canceled and answer queries about the
 * current frame. The fixture loads one asset for most tests, while others build small ones from
 * JSON. Finger events are the exception: they are raised at once, without a frame.
 */
#include "support/RuntimeFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/serialization/SerializationError.h"

#include <SDL.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
class InputActionTest : public TestSupport::RuntimeFixture
{
protected:
    InputSystem& Input = Runtime.AddSubsystem(std::make_unique<InputSystem>(Runtime));
    std::unique_ptr<InputActionAsset> Controls = InputActionAsset::Load(Runtime.Assets(), "input/GameControls");
    std::vector<std::string> Phases;

    // The asset has to be both known to the input system and enabled before its actions follow any
    // input.
    void SetUp() override
    {
        Input.AddAsset(*Controls);
        Controls->Enable();
    }
    // Appends the name of each phase to Phases in the order raised. The action must exist in the
    // asset, and recording it twice would enter every phase twice.
    void Record(const char* action)
    {
        InputAction& a = *Controls->FindAction(action);
        a.Started += [this](const InputActionContext&) { Phases.push_back("started"); };
        a.Performed += [this](const InputActionContext&) { Phases.push_back("performed"); };
        a.Canceled += [this](const InputActionContext&) { Phases.push_back("canceled"); };
    }
};
} // namespace

TEST_F(InputActionTest, BindingsAndCompositesGiveValues)
{
    struct Case
    {
        const char* Name;
        std::vector<const char*> Keys;
        Vector2 Movement;
    };
    // Up and right together give (1, 1), whose length is √2. Divided by it, each part is about
    // 0.7071, so a diagonal is no faster than a straight move.
    const float d = 1.0f / std::sqrt(2.0f);
    std::vector<Case> cases = {
        {"none", {}, {0, 0}},
        {"up", {"w"}, {0, 1}},
        {"left", {"a"}, {-1, 0}},
        {"diagonal is normalised", {"w", "d"}, {d, d}},
        {"opposites cancel", {"a", "d"}, {0, 0}},
    };
    InputAction& movement = *Controls->FindAction("GameControls/Movement");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        for (const char* key : c.Keys)
            Input.InjectKey(key, true);
        // Injected keys reach the action only when a frame runs.
        Frame();
        EXPECT_NEAR(movement.ReadVector2().x, c.Movement.x, 1e-5f);
        EXPECT_NEAR(movement.ReadVector2().y, c.Movement.y, 1e-5f);
        // The keys are let go and a frame is run, so that the next row starts with none held.
        for (const char* key : c.Keys)
            Input.InjectKey(key, false);
        Frame();
    }

    // Either of two keys drives a button; the modifier composite needs its modifier.
    InputAction& boost = *Controls->FindAction("Boost");
    Input.InjectKey("leftShift", true);
    Frame();
    EXPECT_TRUE(boost.IsPressed());
    InputAction& click = *Controls->FindAction("Click");
    Input.InjectMouseMove({100, 50});
    Frame();
    // Moving the pointer alone is not a click: the position is only the value, and the button
    // decides whether the action is pressed.
    EXPECT_FALSE(click.IsPressed());
    Input.InjectMouseButton(0, true);
    Frame();
    EXPECT_TRUE(click.IsPressed());
    EXPECT_NEAR(click.ReadVector2().x, 100.0f, 1e-5f);
}

TEST_F(InputActionTest, ButtonPhasesOnPressHoldAndRelease)
{
    Record("Jump");
    InputAction& jump = *Controls->FindAction("Jump");
    Input.InjectKey("space", true);
    Frame();
    // A button raises both phases in the same frame, in this order.
    EXPECT_EQ(Phases, (std::vector<std::string>{"started", "performed"}));
    EXPECT_TRUE(jump.WasPressedThisFrame());
    Frames(3);
    EXPECT_EQ(Phases.size(), 2u) << "holding raises nothing more";
    // The action is still held, but the press belongs to an earlier frame.
    EXPECT_FALSE(jump.WasPressedThisFrame());
    Input.InjectKey("space", false);
    Frame();
    EXPECT_EQ(Phases.back(), "canceled");
    EXPECT_TRUE(jump.WasReleasedThisFrame());
}

TEST_F(InputActionTest, EveryPressAndReleaseOfAFrameCountsInOrder)
{
    // A button action and a pass-through action on the left mouse button, fed several edges per frame.
    auto asset = InputActionAsset::FromJson(nlohmann::json::parse(R"({"maps": [{"name": "M",
        "actions": [{"name": "Press", "type": "Button"}, {"name": "Pass", "type": "PassThrough"}],
        "bindings": [{"action": "Press", "path": "<Mouse>/leftButton"},
                     {"action": "Pass", "path": "<Mouse>/leftButton"}]}]})"),
                                            "input/Edges");
    Input.AddAsset(*asset);
    asset->Enable();
    InputAction& press = *asset->FindAction("Press");
    InputAction& pass = *asset->FindAction("Pass");
    std::vector<std::string> seen;
    press.Started += [&](const InputActionContext&) { seen.push_back("started"); };
    press.Performed += [&](const InputActionContext&) { seen.push_back("performed"); };
    press.Canceled += [&](const InputActionContext&) { seen.push_back("canceled"); };
    // A pass-through action performs on the release too, so the value is read to tell the two
    // apart: 1 for down, 0 for up.
    pass.Performed += [&](const InputActionContext& c) { seen.push_back(c.ReadFloat() > 0.5f ? "pass 1" : "pass 0"); };

    struct Case
    {
        const char* Name;
        // Whether the button was already down before the frame under test.
        bool HeldBefore;
        std::vector<bool> Edges;
        std::vector<std::string> Seen;
        // The state expected after that frame: Pressed follows the last edge, while the other two
        // tell whether a press or a release happened at all.
        bool Pressed, PressedThisFrame, ReleasedThisFrame;
    };
    // In a click the button ends up, yet both edge flags are set. For "let go and pressed again"
    // the button is held, goes up and comes down, so the cancel comes first and the action ends
    // pressed, again with both flags set.
    const std::vector<Case> cases = {
        {"a click", false, {true, false}, {"started", "performed", "pass 1", "canceled", "pass 0"}, false, true, true},
        {"two clicks",
         false,
         {true, false, true, false},
         {"started", "performed", "pass 1", "canceled", "pass 0", "started", "performed", "pass 1", "canceled",
          "pass 0"},
         false,
         true,
         true},
        {"let go and pressed again",
         true,
         {false, true},
         {"canceled", "pass 0", "started", "performed", "pass 1"},
         true,
         true,
         true},
        {"a press", false, {true}, {"started", "performed", "pass 1"}, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Brings the button to its starting state in a frame of its own, also undoing what the row
        // before left held. The events this causes are cleared before the edges are fed.
        Input.InjectMouseButton(0, c.HeldBefore);
        Frame();
        seen.clear();
        for (bool down : c.Edges)
            Input.InjectMouseButton(0, down);
        Frame();
        EXPECT_EQ(seen, c.Seen);
        EXPECT_EQ(press.IsPressed(), c.Pressed);
        EXPECT_EQ(press.WasPressedThisFrame(), c.PressedThisFrame);
        EXPECT_EQ(press.WasReleasedThisFrame(), c.ReleasedThisFrame);
        EXPECT_EQ(pass.WasPressedThisFrame(), c.PressedThisFrame);
        Frame();
        EXPECT_FALSE(press.WasPressedThisFrame() || press.WasReleasedThisFrame()) << "edges last one frame";
    }
    // The asset is local to this test while the input system lives on in the fixture, so it is
    // taken out before it is destroyed.
    Input.RemoveAsset(*asset);
}

TEST_F(InputActionTest, TapAndClickWithinOneFrameReachTheClickAction)
{
    Record("Click");
    InputAction& click = *Controls->FindAction("Click");
    Vector2 atPress{-1.0f};
    // The position is read inside the callback, since by the end of the frame the pointer may have
    // moved on.
    click.Started += [&](const InputActionContext& c) { atPress = c.ReadVector2(); };

    // Both calls come before the frame, so by the time actions update the finger is already up.
    // The tap must still count as a press and a release.
    Input.InjectTouchDown(5, {40, 30});
    Input.InjectTouchUp(5, {40, 30});
    Frame();
    EXPECT_EQ(Phases, (std::vector<std::string>{"started", "performed", "canceled"}));
    EXPECT_EQ(atPress, Vector2(40, 30)) << "the value is the one at the press";
    EXPECT_TRUE(click.WasPressedThisFrame());
    EXPECT_TRUE(click.WasReleasedThisFrame());

    Phases.clear();
    Input.InjectMouseMove({100, 50});
    Input.InjectMouseButton(0, true);
    Input.InjectMouseButton(0, false);
    // The pointer moves on after the release but within the same frame. The press must still
    // report 100 and not 300.
    Input.InjectMouseMove({300, 50});
    Frame();
    EXPECT_EQ(Phases, (std::vector<std::string>{"started", "performed", "canceled"}));
    EXPECT_EQ(atPress, Vector2(100, 50));
    EXPECT_FALSE(click.IsPressed());

    // A window's click: a press and a release event, no motion before them, y measured from the top.
    Phases.clear();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
        SDL_Event event{};
        // All members of the SDL_Event union begin with the type, so setting it through the button
        // member sets it for the whole event.
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 200;
        event.button.y = 20;
        // The window is 600 high and SDL counts y from the top, so y = 20 becomes 600 - 20 = 580
        // counted from the bottom.
        Input.ProcessSdlEvent(&event, 800, 600);
    }
    Frame();
    EXPECT_EQ(Phases, (std::vector<std::string>{"started", "performed", "canceled"}));
    EXPECT_EQ(atPress, Vector2(200, 580));
}

TEST_F(InputActionTest, ValueActionPerformsOnChangesAndDisableMidPressCancels)
{
    Record("Movement");
    Input.InjectKey("w", true);
    Frame();
    Input.InjectKey("d", true);
    Frame();
    Frame();
    // W starts the action and performs it, adding D changes the value and performs it again, and
    // the third frame changes nothing and raises nothing.
    EXPECT_EQ(Phases, (std::vector<std::string>{"started", "performed", "performed"}));
    Controls->FindActionMap("GameControls")->Disable();
    // The cancel comes from Disable itself, before another frame runs.
    EXPECT_EQ(Phases.back(), "canceled");
    Frame();
    EXPECT_EQ(Controls->FindAction("Movement")->ReadVector2(), Vector2(0.0f));
    Phases.clear();
    Controls->FindActionMap("GameControls")->Enable();
    // Neither key was released in the meantime, so this frame finds them down and starts the
    // action afresh.
    Frame();
    EXPECT_EQ(Phases, (std::vector<std::string>{"started", "performed"})) << "held keys count again after enabling";
}

TEST_F(InputActionTest, PassThroughFollowsMouseDeltaPerFrame)
{
    Record("Point");
    InputAction& point = *Controls->FindAction("Point");
    Input.InjectMouseMove({10, 0});
    // Positions are absolute: the moves are (10, 0) and then (5, 5), and the action sees their sum
    // for the frame, (15, 5).
    Input.InjectMouseMove({15, 5});
    Frame();
    EXPECT_EQ(point.ReadVector2(), Vector2(15, 5));
    Frame();
    EXPECT_EQ(point.ReadVector2(), Vector2(0, 0)) << "deltas last one frame";
    // The fall back to zero is a change too and performs the action a second time. No started or
    // canceled is raised.
    EXPECT_EQ(Phases, (std::vector<std::string>{"performed", "performed"}));
}

TEST_F(InputActionTest, FingersReportIndexAndPositionWhenTouchIsEnabled)
{
    std::vector<std::pair<std::string, int>> events;
    Input.OnFingerDown += [&](const Finger& f) { events.emplace_back("down", f.Index); };
    Input.OnFingerUp += [&](const Finger& f) { events.emplace_back("up", f.Index); };
    // No event is raised before touch support is enabled, but the finger is still tracked: it
    // takes index 0, which is why the next one gets 1.
    Input.InjectTouchDown(7, {1, 1});
    EXPECT_TRUE(events.empty());
    Input.EnableTouchSupport();
    Input.InjectTouchDown(8, {5, 5});
    Input.InjectTouchUp(7, {1, 1});
    Input.InjectTouchUp(8, {5, 5});
    // Indices follow the fingers still down. Once finger 7 leaves index 0, finger 8 moves from 1
    // to 0 and reports that when it goes up.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"down", 1}, {"up", 0}, {"up", 0}}));
}

TEST_F(InputActionTest, MalformedAssetsAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* Json;
        // A piece of the message that tells this fault from the others.
        const char* Expected;
    };
    // The rows are an unknown action type, a binding to an action that doesn't exist, an unknown
    // key, a composite part with no composite before it, and a document without maps.
    const Case cases[] = {
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Sideways"}]}]})", "unknown type"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "bindings": [{"action": "B", "path": "<Keyboard>/w"}]}]})",
         "names no action"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "bindings": [{"action": "A", "path": "<Keyboard>/nokey"}]}]})",
         "unknown control"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "bindings": [{"action": "A", "name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true}]}]})",
         "without its composite"},
        {R"({"actions": []})", "maps"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Json);
        try
        {
            InputActionAsset::FromJson(nlohmann::json::parse(c.Json), "input/Bad");
            // Records the failure without leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << "expected an error";
        }
        catch (const SerializationError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
            // The asset's name has to be in the message as well, so the reader knows which one to
            // correct.
            EXPECT_NE(std::string(e.what()).find("input/Bad"), std::string::npos) << e.what();
        }
    }
}
