#include "engine/ui/UiTestSupport.h"

#include "UI/Component/CustomButton.h"

#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/events/PointerEventData.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class CustomButtonTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();
    Image* Art = &MakeImage(*Root, "Button", {100, 100});
    CustomButton* Button = nullptr;
    int Downs = 0, Ups = 0;

    void SetUp() override
    {
        UiFixture::SetUp();
        // Added to an inactive object so its graphics are set before it pops in.
        Art->GetGameObject().SetActive(false);
        Button = Art->GetGameObject().AddComponent<CustomButton>();
        Button->SetGraphics({Art});
        Art->GetGameObject().SetActive(true);
        _down = Button->OnPointerDownAction += [this] { ++Downs; };
        _up = Button->OnPointerUpAction += [this] { ++Ups; };
    }
    // The runtime is torn down after this fixture's own members: a release raised then must not count
    // into a fixture that is already gone.
    void TearDown() override
    {
        Button->OnPointerDownAction.Unsubscribe(_down);
        Button->OnPointerUpAction.Unsubscribe(_up);
        UiFixture::TearDown();
    }
    Engine::EventConnection _down, _up;
    Vector2 Centre() const { return ScreenOf(*Art->GetGameObject().GetComponent<RectTransform>()); }
    float Scale() const { return Art->GetTransform().GetLocalScale().x; }
};
} // namespace

TEST_F(CustomButtonTest, AButtonPopsInAndTakesTapsOnlyOnceItIsShown)
{
    Frames(6); // 0.1 s of the 0.5 s pop-in
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    Tap(Centre());
    EXPECT_EQ(Downs, 0);
    // The release of an ignored press still reaches its listeners.
    EXPECT_EQ(Ups, 1);
    Frames(30);
    EXPECT_TRUE(Button->IsVisible());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Tap(Centre());
    EXPECT_EQ(Downs, 1);
    EXPECT_EQ(Ups, 2);
}

TEST_F(CustomButtonTest, ANotInteractableButtonPressesNothingAndLooksFaded)
{
    Frames(40);
    const float alpha = Art->GetColor().a;
    Button->SetInteractable(false);
    Frames(10);
    EXPECT_NEAR(Art->GetColor().a, alpha * 0.5f, 1e-3f);
    EXPECT_FALSE(Art->GetRaycastTarget());
    PointerEventData press;
    Button->OnPointerDown(press);
    EXPECT_EQ(Downs, 0);
    Button->SetInteractable(true);
    Frames(10);
    EXPECT_TRUE(Art->GetRaycastTarget());
    Tap(Centre());
    EXPECT_EQ(Downs, 1);
}

TEST_F(CustomButtonTest, DeactivatingAHeldButtonEndsTheHoldOnceAndHideShrinksThenDeactivates)
{
    Frames(40);
    Input.InjectTouchDown(1, Centre());
    Frame();
    EXPECT_EQ(Downs, 1);
    Art->GetGameObject().SetActive(false);
    EXPECT_EQ(Ups, 1);
    Input.InjectTouchUp(1, Centre());
    Frame();

    Art->GetGameObject().SetActive(true);
    Frames(40);
    Button->Hide();
    Frames(6);
    EXPECT_TRUE(Art->GetGameObject().ActiveSelf());
    // Showing during the shrink grows it back from where it is; the object stays active.
    Button->Show();
    Frames(40);
    EXPECT_TRUE(Art->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Button->Hide();
    Frames(20);
    EXPECT_FALSE(Art->GetGameObject().ActiveSelf());
}

TEST_F(CustomButtonTest, APulsingButtonStopsAllItsTweensWhenDeactivatedMidRelease)
{
    const nlohmann::json document = nlohmann::json::parse(R"({"objects": [{"name": "Pulse", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [200, 0]},
        {"type": "Image"}, {"type": "CustomButton", "autoPulse": true}]}]})");
    Runtime.Behaviours().BeginBatch();
    auto roots =
        SceneSerializer::Instantiate(document, "test.json", PersistentScene(), &Root->GetTransform(), Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    Frames(40);
    const Vector2 at = ScreenOf(*roots.front()->GetComponent<RectTransform>());
    Input.InjectTouchDown(1, at);
    Frame();
    Input.InjectTouchUp(1, at);
    Frame(); // the release's spring-back is under way
    roots.front()->SetActive(false);
    Art->GetGameObject().SetActive(false);
    EXPECT_EQ(Runtime.Tweens().ActiveCount(), 0);
}

TEST_F(CustomButtonTest, SceneDataSetsTheEasesAndBindsClickListeners)
{
    // Eases that jump straight to the end: the pop-in and the press finish in their first frame.
    const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Close", "components": [
            {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [200, 0]},
            {"type": "Image"}, {"type": "CustomButton", "graphics": [{"ref": 1, "component": "Image"}],
             "appearCurve": [[0, 1, 0, 0], [1, 1, 0, 0]], "pulseCurve": [[0, 1, 0, 0], [1, 1, 0, 0]],
             "onClick": [{"target": {"ref": 2}, "active": false}]}]},
        {"id": 2, "name": "Panel", "components": [{"type": "RectTransform"}]}]})");
    Runtime.Behaviours().BeginBatch();
    auto roots =
        SceneSerializer::Instantiate(document, "test.json", PersistentScene(), &Root->GetTransform(), Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    GameObject& close = *roots[0];
    CustomButton& button = *close.GetComponent<CustomButton>();
    int clicks = 0;
    auto connection = button.OnClick() += [&] { ++clicks; };
    Frame();
    EXPECT_FLOAT_EQ(close.GetTransform().GetLocalScale().x, 1.0f);
    // The sequence still takes its 0.5 s before the button counts as shown.
    Frames(30);
    ASSERT_TRUE(button.IsVisible());

    const Vector2 at = ScreenOf(*close.GetComponent<RectTransform>());
    Input.InjectTouchDown(1, at);
    Frame();
    EXPECT_NEAR(close.GetTransform().GetLocalScale().x, 0.9f, 1e-4f);
    Input.InjectTouchUp(1, at);
    Frame();
    EXPECT_FALSE(roots[1]->ActiveSelf());
    EXPECT_EQ(clicks, 1);
    button.OnClick().Unsubscribe(connection);
}

TEST_F(CustomButtonTest, TheDefaultEasesAreLinear)
{
    Frames(15); // half of the 0.5 s pop-in
    EXPECT_NEAR(Scale(), 0.5f, 0.05f);
}
