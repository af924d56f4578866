#include "support/TownWithPublisherSdk.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Police/Wanted/WantedSystem.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/Billboard.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/RestartHandler.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
struct Screen
{
    const char* Name;
    Vector2 Pixels;
};
// The desktop window first, then landscape screens from a 4:3 tablet to a 21:9 phone: the HUD's canvases scale
// with the screen against 1280 x 720 halfway between width and height, so a wider screen gives them a wider and
// lower canvas and a narrower one a narrower and taller canvas.
constexpr Screen kScreens[] = {
    {"1280x720 window", {1280.0f, 720.0f}},   {"1024x768 tablet", {1024.0f, 768.0f}},
    {"1920x1200 tablet", {1920.0f, 1200.0f}}, {"2340x1080 phone", {2340.0f, 1080.0f}},
    {"2520x1080 phone", {2520.0f, 1080.0f}},
};

// A HUD control as the screen shows it: the bounds of what it draws, in screen pixels.
struct ShownControl
{
    std::string Name;
    Rect Bounds;
};

std::string Describe(const Rect& r)
{
    return fmt::format("[{:.0f}..{:.0f} x {:.0f}..{:.0f}]", r.XMin(), r.XMax(), r.YMin(), r.YMax());
}

Rect Union(const Rect& a, const Rect& b)
{
    return Rect::MinMaxRect(std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin()), std::max(a.XMax(), b.XMax()),
                            std::max(a.YMax(), b.YMax()));
}

// The town played with the HUD alone, one finger at a time, once the banner has lifted the HUD's safe area.
class HudLayoutInTownTest : public TestSupport::TownWithPublisherSdkFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        ASSERT_TRUE(RunUntil(15.0f, [] { return BrisvaneAds::BannerScreenHeight() > 0.0f; })) << "the banner shows";
        Run(0.5f); // the safe area rises above it, the buttons have popped in
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }
    // A finger on the button for 150 ms.
    void PressAsAPerson(CustomButton* button)
    {
        const Vector2 at = ScreenOf(*button->GetGameObject().GetComponent<RectTransform>());
        Input.InjectTouchDown(2, at);
        Run(0.15f);
        Input.InjectTouchUp(2, at);
        Step();
    }
    // The stick's finger put down on its centre and pushed `radii` stick radii up over 12 frames; held.
    void PushStick(float radii)
    {
        Input.InjectTouchDown(1, StickCentre);
        Step();
        for (int i = 1; i <= 12; ++i)
        {
            Input.InjectTouchMove(1, StickCentre + Vector2(0.0f, radii * StickRadius * static_cast<float>(i) / 12.0f));
            Step();
        }
    }
    void LiftStick()
    {
        Input.InjectTouchUp(1, StickCentre);
        Step();
    }

    void UseScreen(const Screen& screen)
    {
        Ui.SetScreenSize(screen.Pixels);
        RenderWorld::Of(Runtime).SetScreenSize(static_cast<int>(screen.Pixels.x), static_cast<int>(screen.Pixels.y));
        // One frame lays the canvases out anew, the next lifts the safe area above the banner at the new scale.
        Frames(3);
    }

    // Every HUD control that draws something now, on the HUD, the wanted level's and the restart button's
    // canvases: a control is a direct child of its canvas (of the HUD's safe area), and it shows the bounds of
    // its graphics that draw with some opacity and area.
    std::vector<ShownControl> ShownControls()
    {
        Transform* safeArea = Hud->GetTransform().Find("SafeArea");
        Transform* wanted = Wanted != nullptr ? Wanted->GetTransform().Find("WantedHUD") : nullptr;
        auto* restart = Town->FindObjectOfType<RestartHandler>();
        EXPECT_TRUE(safeArea != nullptr && wanted != nullptr && restart != nullptr);
        std::vector<std::pair<Canvas*, Transform*>> canvases{{Hud->GetGameObject().GetComponent<Canvas>(), safeArea}};
        if (wanted != nullptr)
            canvases.emplace_back(wanted->GetGameObject().GetComponent<Canvas>(), wanted);
        if (restart != nullptr)
            canvases.emplace_back(restart->GetGameObject().GetComponent<Canvas>(), &restart->GetTransform());

        std::map<const Transform*, ShownControl> shown;
        std::vector<const Transform*> order;
        std::vector<CanvasTree::Entry> entries;
        for (auto [canvas, container] : canvases)
        {
            if (canvas == nullptr || container == nullptr)
                continue;
            CanvasTree::Collect(*canvas, entries);
            for (const CanvasTree::Entry& entry : entries)
            {
                const Graphic& graphic = *entry.Target;
                const auto* text = dynamic_cast<const Text*>(&graphic);
                if (entry.Hidden || entry.Alpha * graphic.GetColor().a <= 0.0f || (text && text->GetText().empty()))
                    continue;
                const Rect bounds =
                    CanvasTree::ScreenBounds(*graphic.GetGameObject().GetComponent<RectTransform>(), nullptr);
                if (bounds.width <= 0.5f || bounds.height <= 0.5f)
                    continue;
                const Transform* control = &graphic.GetTransform();
                while (control->GetParent() != nullptr && control->GetParent() != container)
                    control = control->GetParent();
                if (control->GetParent() != container)
                    continue;
                auto [it, added] = shown.try_emplace(control, ShownControl{control->GetGameObject().GetName(), bounds});
                if (added)
                    order.push_back(control);
                else
                    it->second.Bounds = Union(it->second.Bounds, bounds);
            }
        }
        std::vector<ShownControl> result;
        for (const Transform* control : order)
            result.push_back(shown[control]);
        return result;
    }

    // On every screen: no two shown controls overlap, the money counter shows, and its text fits its panel with
    // nothing over it. `expected` names controls that must be among the shown ones. Back on the window after.
    void ExpectApart(const char* when, std::vector<std::string> expected = {})
    {
        expected.insert(expected.end(), {"MovementJoystick", "MoneyCounter", "SettingsButton", "FlyButton"});
        for (const Screen& screen : kScreens)
        {
            SCOPED_TRACE(fmt::format("{}, {}", screen.Name, when));
            UseScreen(screen);
            const std::vector<ShownControl> controls = ShownControls();
            for (const std::string& name : expected)
                EXPECT_TRUE(std::any_of(controls.begin(), controls.end(),
                                        [&](const ShownControl& c) { return c.Name == name; }))
                    << name << " is shown";
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(controls[i].Bounds.Overlaps(controls[j].Bounds))
                        << controls[i].Name << " " << Describe(controls[i].Bounds) << " overlaps " << controls[j].Name
                        << " " << Describe(controls[j].Bounds);

            auto* label = Hud->GetTransform().Find("SafeArea/MoneyCounter/Label")->GetGameObject().GetComponent<Text>();
            const Rect panel = CanvasTree::ScreenBounds(*label->GetGameObject().GetComponent<RectTransform>(), nullptr);
            EXPECT_LE(label->PreferredWidth(), label->GetGameObject().GetComponent<RectTransform>()->GetRect().width)
                << "the money (" << label->GetText() << ") fits its counter";
            // The text is centred: what it covers of its panel.
            const float scale = panel.width / label->GetGameObject().GetComponent<RectTransform>()->GetRect().width;
            const float textWidth = std::min(panel.width, label->PreferredWidth() * scale);
            const Rect money = Rect::MinMaxRect(panel.Center().x - textWidth * 0.5f, panel.YMin(),
                                                panel.Center().x + textWidth * 0.5f, panel.YMax());
            for (const ShownControl& control : controls)
                EXPECT_TRUE(control.Name == "MoneyCounter" || !control.Bounds.Overlaps(money))
                    << control.Name << " " << Describe(control.Bounds) << " covers the money " << Describe(money);
        }
        UseScreen(kScreens[0]);
    }

    // A world-space marker (a billboard over the town) draws only while all of it lies in front of the camera:
    // behind it, the projection would mirror it onto the screen, over the HUD. How many were behind.
    int ExpectNoMarkerDrawnFromBehind()
    {
        const Camera& camera = *Camera::Main(Runtime);
        int behind = 0;
        for (Billboard* billboard : Town->FindObjectsOfType<Billboard>())
        {
            Vector3 corners[4];
            billboard->GetGameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
            if (std::none_of(corners, corners + 4,
                             [&](const Vector3& corner)
                             { return camera.WorldToScreenPoint(corner).z <= camera.NearClipPlane(); }))
                continue;
            ++behind;
            const auto* canvas = billboard->GetGameObject().GetComponent<Canvas>();
            EXPECT_TRUE(!canvas->IsActiveAndEnabled() || canvas->DrawList().Empty())
                << billboard->GetGameObject().GetName() << " is drawn from behind the camera";
        }
        return behind;
    }
    const Canvas& PoopWallMarker() const { return *Town->Find("PoopWallMarker")->GetComponent<Canvas>(); }
};
} // namespace

// A player's first minute as the HUD shows it at the desktop window and on tablets and phones: standing, walking
// with the stick, aiming the paw at a crate, flying, aiming again in flight and with stars: no control covers
// another, and the money stays readable. The second hit button is the flight's own and sits beside the stick.
TEST_F(HudLayoutInTownTest, NoControlCoversAnotherWalkingOrFlyingOnAnyScreen)
{
    ExpectApart("standing", {"HealthPanel", "StatePanel", "LookHint", "GrabButton", "HitButton", "PoopButton",
                             "DetectionIcon", "RestartButton", "TournamentButton", "NoAdsButton"});

    // A quarter turn right and a look down: the yard's crates stand beside the bird's start.
    DragFreeScreen({540.0f, 0.0f});
    DragFreeScreen({0.0f, -70.0f});
    Run(0.5f);
    ASSERT_TRUE(Hud->InfoButton()->IsVisible()) << "the info button floats over the crate the paw would take";
    ExpectApart("aiming at a crate", {"InfoButton"});
    EXPECT_EQ(ExpectNoMarkerDrawnFromBehind(), 0);
    EXPECT_FALSE(PoopWallMarker().DrawList().Empty()) << "the poop wall's marker shows ahead";

    // Back down the street a few steps.
    DragFreeScreen({-540.0f, 70.0f});
    PushStick(1.0f);
    Run(1.0f);
    const Vector3 velocity = Bird->Rigidbody()->GetVelocity();
    EXPECT_GT(Magnitude(Vector3(velocity.x, 0.0f, velocity.z)), 1.0f) << "the stick walks the bird";
    ExpectApart("walking");
    LiftStick();
    ASSERT_NO_FATAL_FAILURE(FindStick());

    PressAsAPerson(Hud->FlyButton());
    Run(0.5f);
    ASSERT_TRUE(Bird->GetState<FlyState>()->IsFlying());
    ASSERT_NO_FATAL_FAILURE(FindStick());
    ExpectApart("flying", {"HitButtonLeft"});

    // Back to the yard; the flight's camera hangs higher: a look further down finds a crate again.
    DragFreeScreen({540.0f, -70.0f});
    DragFreeScreen({0.0f, -125.0f});
    Run(0.5f);
    ASSERT_TRUE(Hud->InfoButton()->IsVisible());
    ExpectApart("flying, aiming at a crate", {"HitButtonLeft", "InfoButton"});

    // The stars a chase brings show over the corner the money counter shares.
    Wanted->SetWantedLevel(2.0f);
    Run(1.0f);
    ExpectApart("flying, wanted", {"HitButtonLeft", "StarRow"});

    // Turned round, the poop wall and its yellow marker are behind the camera: the marker does not come up
    // mirrored over the HUD.
    DragFreeScreen({1080.0f, 0.0f});
    Run(0.5f);
    EXPECT_GE(ExpectNoMarkerDrawnFromBehind(), 1) << "the poop wall's marker is behind the camera";
    ExpectApart("flying away from the poop wall", {"HitButtonLeft", "StarRow"});
}
