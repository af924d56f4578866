#include "engine/ui/UiTestSupport.h"

#include "engine/ui/events/IPointerDownHandler.h"

#include <SDL.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Touch events as the game's drag tracker sees them, with the mouse as one finger on a desktop.
class InputSystemTest : public TestSupport::UiFixture
{
protected:
    std::vector<std::string> Events;

    void SetUp() override
    {
        UiFixture::SetUp();
        Input.EnableTouchSupport();
        auto record = [this](const char* kind)
        {
            return [this, kind](const Finger& f)
            {
                Events.push_back(std::string(kind) + " " + std::to_string(f.Index) + " " +
                                 std::to_string(static_cast<int>(f.ScreenPosition.x)) + "," +
                                 std::to_string(static_cast<int>(f.ScreenPosition.y)));
            };
        };
        Input.OnFingerDown += record("down");
        Input.OnFingerMove += record("move");
        Input.OnFingerUp += record("up");
    }

    // The SDL events a desktop window sends for a left-button drag, in a 800 x 600 window.
    void SdlMouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            e.motion.x = x;
            e.motion.y = y;
        }
        else
        {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Input.ProcessSdlEvent(&e, 800, 600);
    }
};

class PressCounter final : public Behaviour, public IPointerDownHandler
{
public:
    void OnPointerDown(PointerEventData&) override { ++Presses; }
    int Presses = 0;
};
} // namespace

TEST_F(InputSystemTest, TheMouseIsOneFingerWhenItActsAsOne)
{
    Input.SetMouseActsAsFinger(true);
    SdlMouse(SDL_MOUSEMOTION, 100, 100);
    SdlMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    SdlMouse(SDL_MOUSEMOTION, 130, 90);
    SdlMouse(SDL_MOUSEBUTTONUP, 130, 90);
    // y is flipped: screen positions count from the bottom.
    EXPECT_EQ(Events, (std::vector<std::string>{"down 0 100,500", "move 0 130,510", "up 0 130,510"}));
    EXPECT_FALSE(Input.State().MouseButtons[0]);
    EXPECT_TRUE(Input.State().Touches.empty());

    // Without the switch the mouse stays a mouse.
    Events.clear();
    Input.SetMouseActsAsFinger(false);
    SdlMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    SdlMouse(SDL_MOUSEMOTION, 120, 100);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Input.State().MouseButtons[0]);

    // Switching while the button is held ends that press first, so nothing stays held.
    Input.SetMouseActsAsFinger(true);
    EXPECT_FALSE(Input.State().MouseButtons[0]);
    SdlMouse(SDL_MOUSEBUTTONDOWN, 120, 100);
    Input.SetMouseActsAsFinger(false);
    EXPECT_EQ(Events, (std::vector<std::string>{"down 0 120,500", "up 0 120,500"}));
    EXPECT_TRUE(Input.State().Touches.empty());
}

TEST_F(InputSystemTest, AMouseFingerPressesTheUiOnce)
{
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, "Button", {200, 200});
    auto* counter = image.GetGameObject().AddComponent<PressCounter>();
    Frame();
    Input.SetMouseActsAsFinger(true);
    const Vector2 at = ScreenOf(*image.GetGameObject().GetComponent<RectTransform>());
    Input.InjectMouseMove(at);
    Input.InjectMouseButton(0, true);
    Frame();
    Input.InjectMouseButton(0, false);
    Frame();
    EXPECT_EQ(counter->Presses, 1);
    // A real finger next to the mouse keeps its own slot.
    Input.InjectMouseButton(0, true);
    Input.InjectTouchDown(42, at + Vector2(10.0f, 0.0f));
    ASSERT_EQ(Input.State().Touches.size(), 2u);
    EXPECT_EQ(Input.State().Touches[0].FingerId, InputSystem::MouseFingerId);
    EXPECT_EQ(Input.State().Touches[1].FingerId, 42);
}
