#include "engine/ui/UiTestSupport.h"

#include "Interactables/MovingPlatform/MovingPlatformArea.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/LocomotionSystem/States/MovingPlatformState.h"
#include "Player/LocomotionSystem/States/StairsMarker.h"
#include "Player/LocomotionSystem/States/StairsState.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/widgets/Joystick.h"

using namespace Engine;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
// The town as the game plays it, driven only by touches on its HUD and the free screen: the joystick's
// finger, the fly button, and a finger dragged to look.
class BirdInTownTest : public TestSupport::UiFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts = Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    Locomotion* Bird = nullptr;
    FlyState* Flight = nullptr;
    GameUserInterfaceFacade* Hud = nullptr;
    Vector2 StickCentre{0.0f};
    float StickRadius = 0.0f;
    static constexpr int64_t StickFinger = 1;

    void SetUp() override
    {
        Ui.SetScreenSize({1280.0f, 720.0f});
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Scene* town = Runtime.Scenes().ActiveScene();
        Bird = town->FindObjectOfType<Locomotion>();
        Hud = town->FindObjectOfType<GameUserInterfaceFacade>();
        ASSERT_NE(Bird, nullptr);
        ASSERT_NE(Hud, nullptr);
        Flight = Bird->GetState<FlyState>();
        ASSERT_NE(Flight, nullptr);
        Frames(30); // the HUD's buttons pop in, the bird settles on the street
        auto* background = Hud->MovementJoystick()->GetGameObject().GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>();
        ASSERT_NE(background, nullptr);
        StickCentre = ScreenOf(*background);
        StickRadius = background->GetRect().width * 0.5f;
        ASSERT_TRUE(Bird->IsGrounded());
    }

    Vector3 Position() const { return Bird->GetTransform().GetPosition(); }
    Vector3 Velocity() const { return Bird->Rigidbody()->GetVelocity(); }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }

    // The stick's finger held `radii` stick radii above the stick's centre.
    void HoldStick(float radii)
    {
        if (!_stickDown)
        {
            Input.InjectTouchDown(StickFinger, StickCentre);
            Frame();
            _stickDown = true;
        }
        Input.InjectTouchMove(StickFinger, StickCentre + Vector2(0.0f, radii * StickRadius));
        Frame();
    }
    void ReleaseStick()
    {
        Input.InjectTouchUp(StickFinger, StickCentre);
        _stickDown = false;
        Frame();
    }
    void PressFly()
    {
        auto* rect = Hud->FlyButton()->GetGameObject().GetComponent<RectTransform>();
        Tap(ScreenOf(*rect), 2);
    }

private:
    bool _stickDown = false;
};
} // namespace

TEST_F(BirdInTownTest, TheStickWalksTheBirdAtWalkingSpeed)
{
    const Vector3 start = Position();
    HoldStick(1.0f);
    Run(2.0f);
    const float forward = Dot(Position() - start, Bird->GetTransform().Forward());
    // 2.33 m/s for 2 s, less the blend's start.
    EXPECT_NEAR(forward, 4.4f, 0.4f);
    EXPECT_NEAR(Magnitude(Velocity() * Vector3(1, 0, 1)), 2.33f, 0.1f);
    EXPECT_TRUE(Bird->IsGrounded());
    ReleaseStick();
    Run(1.0f);
    EXPECT_LT(Magnitude(Velocity()), 0.1f);
}

TEST_F(BirdInTownTest, TheFlyButtonTakesOffFliesAtFlightSpeedBoostsAndLands)
{
    PressFly();
    Run(0.5f);
    EXPECT_TRUE(Flight->IsFlying());
    EXPECT_TRUE(Bird->IsFlying());
    EXPECT_GT(Position().y, 0.3f);

    HoldStick(1.0f);
    Run(3.0f);
    EXPECT_FALSE(Flight->Boost());
    EXPECT_NEAR(Magnitude(Velocity()), 5.0f, 0.3f);

    // Boosting needs the finger 2.5 radii up: past where the stick's knob stops.
    HoldStick(2.7f);
    Run(3.0f);
    EXPECT_TRUE(Flight->Boost());
    EXPECT_NEAR(Magnitude(Velocity()), 10.0f, 0.5f);
    ReleaseStick();

    PressFly();
    Run(0.2f);
    EXPECT_FALSE(Flight->IsFlying());
    Run(4.0f);
    EXPECT_TRUE(Bird->IsGrounded());
    EXPECT_FALSE(Bird->IsFlying());
    EXPECT_LT(Position().y, 0.2f);
}

TEST_F(BirdInTownTest, AFingerDraggedOverTheFreeScreenTurnsTheBird)
{
    const float yaw = Bird->HorizontalRotation();
    const Vector2 free(700.0f, 420.0f);
    Input.InjectTouchDown(5, free);
    Frame();
    for (int i = 1; i <= 10; ++i)
    {
        Input.InjectTouchMove(5, free + Vector2(3.0f * i, 0.0f));
        Frame();
    }
    Input.InjectTouchUp(5, free + Vector2(30.0f, 0.0f));
    Frame();
    // 3 pixels a frame at 10 degrees per pixel per second.
    EXPECT_NEAR(Bird->HorizontalRotation() - yaw, 30.0f * 10.0f / 60.0f, 1.0f);
    const float after = Bird->HorizontalRotation();
    Run(0.5f);
    EXPECT_FLOAT_EQ(Bird->HorizontalRotation(), after);
}

TEST_F(BirdInTownTest, TheMovingPlatformCarriesTheBird)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    auto* area = town->FindObjectOfType<MovingPlatformArea>();
    ASSERT_NE(area, nullptr);
    Rigidbody* platform = area->GetTransform().GetParent()->GetGameObject().GetComponent<Rigidbody>();
    ASSERT_NE(platform, nullptr);
    Bird->Teleport(platform->GetPosition() + Vector3(0.0f, 0.3f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(area->PlayerInside());
    EXPECT_TRUE(Bird->GetState<MovingPlatformState>()->IsActive());

    const float offset = Position().x - platform->GetPosition().x;
    const float startX = Position().x;
    Run(1.5f);
    EXPECT_GT(std::abs(Position().x - startX), 1.5f);
    EXPECT_NEAR(Position().x - platform->GetPosition().x, offset, 0.3f);
}

TEST_F(BirdInTownTest, TheBirdWalksUpTheStairBlock)
{
    Scene* town = Runtime.Scenes().ActiveScene();
    auto* stairs = town->FindObjectOfType<Velmora::VR::Locomotion::StairsMarker>();
    ASSERT_NE(stairs, nullptr);
    auto* state = Bird->GetState<Velmora::VR::Locomotion::States::StairsState>();
    // In front of the ramp's low end, facing up it.
    const Vector3 foot = stairs->GetTransform().TransformPoint({0.0f, 0.0f, -2.6f});
    Bird->Teleport({foot.x, 0.05f, foot.z});
    Run(0.3f);
    const float startY = Position().y;
    HoldStick(1.0f);
    bool onStairs = false;
    for (int i = 0; i < 90 && !onStairs; ++i)
    {
        Frame();
        onStairs = state->IsCanEnterOrActive;
    }
    EXPECT_TRUE(onStairs);
    Run(1.0f);
    EXPECT_GT(Position().y, startY + 0.3f);
    EXPECT_EQ(Bird->BellyCollider()->GetRadius(), 0.0f);
}
