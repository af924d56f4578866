/*
 * Checks how touches on a HUD become the player's input: grab and hit events, camera turning and
 * stick movement. The fixture spawns the HUD and the drag tracker, binds them in the container,
 * then spawns the facade that is injected with them. The tests call Enable on the facade first,
 * since that joins it to its sources, then inject touches and step a frame for each change to be
 * seen.
 */
#include "engine/ui/UiTestSupport.h"

#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/Input/DraggingInputs.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/MobilePlayerInputFacade.h"

#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/widgets/Joystick.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using nlohmann::json;

namespace
{
// The HUD's objects carry this layer and the drag tracker's mask is built from it, so the two must
// change together.
constexpr int UiLayer = 5;

// The anchors sit at the parent's middle, so `at` is an offset from there: {250, -150} on the 800
// x 600 screen is pixel (650, 150).
json Rect(Vector2 size, Vector2 at)
{
    return {{"type", "RectTransform"},
            {"anchorMin", {0.5, 0.5}},
            {"anchorMax", {0.5, 0.5}},
            {"sizeDelta", {size.x, size.y}},
            {"anchoredPosition", {at.x, at.y}}};
}

// The button refers to its own Image through `id`, so each id must be unique within the document.
json Button(int id, const char* name, Vector2 at)
{
    return {{"id", id},
            {"name", name},
            {"layer", UiLayer},
            {"components",
             {Rect({100, 100}, at),
              {{"type", "Image"}, {"sprite", "ui/sprites/White"}},
              {{"type", "CustomButton"}, {"graphics", {{{"ref", id}, {"component", "Image"}}}}}}}};
}

// A HUD with two hit buttons, a grab button and a fixed stick of radius 50, the drag tracker, and the facade,
// on an 800 x 600 screen.
class MobilePlayerInputFacadeTest : public TestSupport::UiFixture
{
protected:
    DiContainer Container{Runtime};
    DebugService Debug;
    GameplayEventSystem Hub;
    GameUserInterfaceFacade* Hud = nullptr;
    MobilePlayerInputFacade* Facade = nullptr;

    void SetUp() override
    {
        UiFixture::SetUp();
        Container.Bind<DebugService>().FromInstance(Debug);
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
        // In nlohmann::json a brace list made up only of pairs that start with a string becomes an
        // object, and other lists become arrays. The extra braces around a lone component or child
        // keep it an array of one.
        json hud = {{"id", 10},
                    {"name", "HUD"},
                    {"layer", UiLayer},
                    {"components",
                     {{{"type", "RectTransform"}},
                      {{"type", "Canvas"}},
                      {{"type", "GraphicRaycaster"}},
                      {{"type", "GameUserInterfaceFacade"},
                       {"HitButton", {{"ref", 11}, {"component", "CustomButton"}}},
                       {"HitButtonLeft", {{"ref", 12}, {"component", "CustomButton"}}},
                       {"GrabButton", {{"ref", 13}, {"component", "CustomButton"}}},
                       {"MovementJoystick", {{"ref", 14}, {"component", "Joystick"}}}}}},
                    {"children",
                     {Button(11, "Hit", {250, -150}),
                      Button(12, "HitLeft", {250, 0}),
                      Button(13, "Grab", {250, 150}),
                      {{"id", 14},
                       {"name", "Stick"},
                       {"layer", UiLayer},
                       {"components",
                        {Rect({300, 300}, {-250, -150}),
                         {{"type", "Image"}, {"sprite", "ui/sprites/White"}},
                         {{"type", "Joystick"}, {"background", {{"ref", 15}, {"component", "RectTransform"}}}}}},
                       {"children",
                        {{{"id", 15},
                          {"name", "Background"},
                          {"layer", UiLayer},
                          {"components", {Rect({100, 100}, {0, 0})}}}}}}}}};
        json drag = {{"name", "Drag"}, {"components", {{{"type", "DraggingInputs"}, {"UILayermask", 1 << UiLayer}}}}};
        auto roots = Spawn({{"objects", {hud, drag}}});
        Hud = roots[0]->GetComponent<GameUserInterfaceFacade>();
        // The HUD and the drag tracker have to be bound before the facade is spawned, because
        // Spawn injects it from the container.
        Container.Bind<GameUserInterfaceFacade>().FromInstance(*Hud);
        Container.Bind<DraggingInputs>().FromInstance(*roots[1]->GetComponent<DraggingInputs>());
        Facade = Spawn({{"objects", {{{"name", "Input"}, {"components", {{{"type", "MobilePlayerInputFacade"}}}}}}}})
                     .front()
                     ->GetComponent<MobilePlayerInputFacade>();
        Frames(40); // the buttons pop in
    }
    ~MobilePlayerInputFacadeTest() override { PersistentScene().DestroyAll(); }

    // Creates the document's objects and injects each root before the batch ends. The roots come
    // back in document order, which SetUp relies on when it takes the HUD as 0 and the tracker as
    // 1.
    std::vector<GameObject*> Spawn(const json& document)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    Vector2 At(CustomButton* button) { return ScreenOf(*button->GetGameObject().GetComponent<RectTransform>()); }
};
} // namespace

TEST_F(MobilePlayerInputFacadeTest, EnablingTwiceJoinsEachSourceOnce)
{
    int grabs = 0;
    Facade->GrabPressed() += [&] { ++grabs; };
    Facade->Enable();
    Facade->Enable();
    // Had the second Enable joined the button again, this one tap would count two grabs.
    Tap(At(Hud->GrabButton()));
    EXPECT_EQ(grabs, 1);

    // Dragging is joined once too: one step, one camera input.
    Input.InjectTouchDown(3, {0.0f, 560.0f});
    Frame();
    Input.InjectTouchMove(3, {3.0f, 560.0f});
    Frame();
    EXPECT_EQ(Facade->CameraInput(), Vector2(30.0f, 0.0f));
    Input.InjectTouchUp(3, {3.0f, 560.0f});
    Frame();

    // One Disable undoes both Enables; the calls are not counted against each other.
    Facade->Disable();
    Tap(At(Hud->GrabButton()));
    EXPECT_EQ(grabs, 1);
}

TEST_F(MobilePlayerInputFacadeTest, HitButtonsPressOnDownAndReleaseOnEveryUp)
{
    int presses = 0, releases = 0;
    Facade->HitPressed() += [&] { ++presses; };
    Facade->HitReleased() += [&] { ++releases; };
    Facade->Enable();

    Input.InjectTouchDown(1, At(Hud->HitButton()));
    Input.InjectTouchDown(2, At(Hud->HitButtonLeft()));
    Frame();
    EXPECT_EQ(presses, 2);
    // The second finger still holds the left button, yet this lift already raises a release: the
    // two buttons' holds are not merged into one.
    Input.InjectTouchUp(1, At(Hud->HitButton()));
    Frame();
    EXPECT_EQ(releases, 1);
    Input.InjectTouchUp(2, At(Hud->HitButtonLeft()));
    Frame();
    EXPECT_EQ(releases, 2);

    // A button that is not interactable presses nothing, but its release still ends a hold.
    Hud->HitButton()->SetInteractable(false);
    Hud->HitButton()->Enable(); // back to its graphics taking the pointer, the flag stays off
    Frames(10);
    Tap(At(Hud->HitButton()));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 3);
}

TEST_F(MobilePlayerInputFacadeTest, DragStepsTurnAtTheDebugSpeedsAndAFingerOnTheHudTurnsNothing)
{
    Facade->Enable();
    const Vector2 free(0.0f, 560.0f);
    Input.InjectTouchDown(4, free);
    Frame();
    Input.InjectTouchMove(4, free + Vector2(3.0f, 0.0f));
    Frame();
    // The finger moved 3 pixels, at 10 a pixel outside the scope.
    EXPECT_EQ(Facade->CameraInput(), Vector2(30.0f, 0.0f));
    Hub.InScope();
    Input.InjectTouchMove(4, free + Vector2(6.0f, 0.0f));
    Frame();
    // Only the last step counts, 3 pixels and not the 6 since touch down: 3 x 4.65 = 13.95.
    EXPECT_NEAR(Facade->CameraInput().x, 13.95f, 1e-4f);
    Frame();
    EXPECT_EQ(Facade->CameraInput(), Vector2(0.0f, 0.0f)); // a still finger
    Input.InjectTouchUp(4, free + Vector2(6.0f, 0.0f));
    Frame();
    EXPECT_EQ(Facade->CameraInput(), Vector2(0.0f, 0.0f));

    Input.InjectTouchDown(5, At(Hud->GrabButton()));
    Frame();
    // The button reaches 50 from its centre, so after 40 pixels the finger is still on it.
    Input.InjectTouchMove(5, At(Hud->GrabButton()) + Vector2(40.0f, 0.0f));
    Frame();
    EXPECT_EQ(Facade->CameraInput(), Vector2(0.0f, 0.0f));
}

TEST_F(MobilePlayerInputFacadeTest, TheStickReadsBeyondOneRadius)
{
    Facade->Enable();
    // Child 0 is the stick's background, 100 across, which gives the radius of 50; the Stick
    // object around it is 300 across.
    const Vector2 centre =
        ScreenOf(*Hud->MovementJoystick()->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>());
    Input.InjectTouchDown(6, centre);
    Frame();
    Input.InjectTouchMove(6, centre + Vector2(0.0f, 150.0f));
    Frame();
    // Movement is read after UpdateInput, whereas the camera input above needed no such call. A
    // time step of 0 does not scale the reading away.
    Facade->UpdateInput(0.0f);
    EXPECT_NEAR(Facade->MovementInput().x, 0.0f, 1e-4f);
    // 150 pixels over a radius of 50 give 3, so the reading is not cut off at 1.
    EXPECT_NEAR(Facade->MovementInput().y, 3.0f, 1e-3f);
}
