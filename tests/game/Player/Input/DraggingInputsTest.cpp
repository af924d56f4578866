/*
 * Drives the drag tracker with injected touches and checks which of them move the camera, press a
 * world button or do nothing. SetUp builds the scene, then hooks the buttons' press events and the
 * tracker's drag and stop events to counters and a list of steps. The tests inject touches, run a
 * frame after each phase and compare those records. Where a touch begins decides its fate: on a
 * button it can press, on the HUD it is ignored, elsewhere it drags.
 */
#include "engine/ui/UiTestSupport.h"

#include "Player/Input/DraggingInputs.h"
#include "Sockets/Buttons/WorldButton.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// A camera looking down +z at two world buttons (boxes 5 m ahead, left and right), a HUD panel over the
// top left of the screen, and the drag tracker with its steps and stops counted.
class DraggingInputsTest : public TestSupport::UiFixture
{
protected:
    // Added while the members are initialised, so physics exists before SetUp creates the buttons'
    // colliders.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    Camera* View = nullptr;
    WorldButton* Left = nullptr;
    WorldButton* Right = nullptr;
    DraggingInputs* Dragging = nullptr;
    int LeftPresses = 0, RightPresses = 0, Stops = 0;
    std::vector<Vector2> Steps;
    Vector2 HudPoint{0.0f};

    void SetUp() override
    {
        UiFixture::SetUp();
        GameObject& camera = PersistentScene().CreateGameObject("Camera");
        camera.SetTag("MainCamera");
        View = camera.AddComponent<Camera>();
        Left = &MakeButton("Left", {-1.5f, 0.0f, 5.0f});
        Right = &MakeButton("Right", {1.5f, 0.0f, 5.0f});
        Left->OnPressed += [this] { ++LeftPresses; };
        Right->OnPressed += [this] { ++RightPresses; };

        Canvas& canvas = MakeCanvas();
        // Layer 5 is bit 1 << 5 = 32, the UILayermask given to the tracker below; the two must
        // change together.
        canvas.GetGameObject().SetLayer(5);
        Image& panel = MakeImage(canvas, "Panel", {200, 200}, {-300, 200});
        panel.GetGameObject().SetLayer(5);

        // HUD elements on the UI layer keep a touch from dragging; world buttons are on the default layer.
        const nlohmann::json document = nlohmann::json::parse(R"({"objects": [{"name": "Drag", "components": [
            {"type": "DraggingInputs", "UILayermask": 32, "buttonLayer": 1}]}]})");
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Dragging = roots.front()->GetComponent<DraggingInputs>();
        // Steps are kept in order, not summed, because the tests check single frames by index.
        Dragging->OnDrag += [this](Vector2 step) { Steps.push_back(step); };
        Dragging->OnDragStop += [this] { ++Stops; };
        // The panel's screen point is read only after the canvas has been through some frames.
        Frames(2);
        HudPoint = ScreenOf(*panel.GetGameObject().GetComponent<RectTransform>());
    }

    // Leaves the object on the default layer 0, whose bit is the buttonLayer value 1 in the
    // tracker's document.
    WorldButton& MakeButton(const char* name, Vector3 at)
    {
        GameObject& go = PersistentScene().CreateGameObject(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        return *go.AddComponent<WorldButton>();
    }
    // This overload would hide the base class's ScreenOf, so the using line below brings that one
    // back for the panel's RectTransform.
    Vector2 ScreenOf(WorldButton* button) const
    {
        Vector3 p = View->WorldToScreenPoint(button->GetTransform().GetPosition());
        return {p.x, p.y};
    }
    using UiFixture::ScreenOf;
};
} // namespace

TEST_F(DraggingInputsTest, AReleasePressesOnlyTheButtonTheTouchBeganOn)
{
    struct Case
    {
        // Null, here and in Up, stands for the free point, which lies on neither button.
        WorldButton* Down;
        WorldButton* Up;
        int LeftPresses;
        int RightPresses;
    };
    // Only the first row goes down and up on the same button. Sliding from left to right presses
    // neither, and a touch that began in the open presses nothing even when it ends on a button.
    const Case cases[] = {{Left, Left, 1, 0}, {Left, Right, 0, 0}, {nullptr, Right, 0, 0}, {Right, nullptr, 0, 0}};
    const Vector2 free(400.0f, 80.0f); // between and below the buttons
    for (const Case& c : cases)
    {
        // The cases share one scene, so the records start afresh for each.
        LeftPresses = RightPresses = Stops = 0;
        Steps.clear();
        const Vector2 down = c.Down ? ScreenOf(c.Down) : free;
        const Vector2 up = c.Up ? ScreenOf(c.Up) : free;
        Input.InjectTouchDown(1, down);
        Frame();
        Input.InjectTouchMove(1, up);
        Frame();
        Input.InjectTouchUp(1, up);
        Frame();
        EXPECT_EQ(LeftPresses, c.LeftPresses);
        EXPECT_EQ(RightPresses, c.RightPresses);
        // One stop is expected in each case, also for touches that began on a button and gave no
        // steps.
        EXPECT_EQ(Stops, 1);
        // A touch that began on a button moves no camera.
        EXPECT_EQ(Steps.empty(), c.Down != nullptr);
    }
}

TEST_F(DraggingInputsTest, OneFingerDragsAndATouchOnTheHudStartsNothing)
{
    Input.InjectTouchDown(1, HudPoint);
    Frame();
    Input.InjectTouchMove(1, HudPoint + Vector2(20.0f, 0.0f));
    Frame();
    Input.InjectTouchUp(1, HudPoint + Vector2(20.0f, 0.0f));
    Frame();
    EXPECT_TRUE(Steps.empty());
    // Unlike a touch on a world button, one on the HUD doesn't even end with a stop.
    EXPECT_EQ(Stops, 0);

    const Vector2 free(400.0f, 80.0f);
    Input.InjectTouchDown(2, free);
    Frame();
    Input.InjectTouchDown(3, free + Vector2(200.0f, 0.0f));
    // The second finger moves 50 pixels in the same frame as the first moves (5, 2). Were it
    // counted, Steps[1] would differ from (5, 2).
    Input.InjectTouchMove(3, free + Vector2(250.0f, 0.0f));
    Input.InjectTouchMove(2, free + Vector2(5.0f, 2.0f));
    Frame();
    Frame();
    ASSERT_GE(Steps.size(), 3u);
    // The first frame's step is zero, then only the first finger's motion counts, and a still finger
    // gives zero steps.
    EXPECT_EQ(Steps[0], Vector2(0.0f, 0.0f));
    EXPECT_EQ(Steps[1], Vector2(5.0f, 2.0f));
    EXPECT_EQ(Steps[2], Vector2(0.0f, 0.0f));
    // Finger 3 is still down here: tracking ends with the first finger and doesn't pass to the
    // other.
    Input.InjectTouchUp(2, free + Vector2(5.0f, 2.0f));
    Frame();
    EXPECT_EQ(Stops, 1);
    EXPECT_FALSE(Dragging->IsTracking());
}

TEST_F(DraggingInputsTest, TheTrackedFingerKeepsDraggingWhenAnEarlierFingerLifts)
{
    // A thumb on the HUD first, then the looking finger.
    Input.InjectTouchDown(1, HudPoint);
    Frame();
    const Vector2 free(400.0f, 80.0f);
    Input.InjectTouchDown(2, free);
    Frame();
    // With finger 1 gone, finger 2 is the only touch left, so the tracker has to know its finger
    // by identity and not by its place among the touches.
    Input.InjectTouchUp(1, HudPoint);
    Frame();
    // Drops the steps from before the lift, so that the last entry can only come from the frames
    // that follow.
    Steps.clear();
    Input.InjectTouchMove(2, free + Vector2(7.0f, 0.0f));
    Frame();
    ASSERT_FALSE(Steps.empty());
    EXPECT_EQ(Steps.back(), Vector2(7.0f, 0.0f));
    Input.InjectTouchUp(2, free + Vector2(7.0f, 0.0f));
    Frame();
    EXPECT_EQ(Stops, 1);
    EXPECT_FALSE(Dragging->IsTracking());
}
