// The marker over the town's poop wall as the game loads it: a world-space canvas that draws through the
// main camera and keeps facing it while the player turns the flying bird.
#include "support/TownPlay.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/Billboard.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/Canvas.h"

using namespace Engine;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class TownMarkerTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
    }
};
} // namespace

TEST_F(TownMarkerTest, ThePoopWallMarkerFacesTheCameraAsTheBirdTurns)
{
    GameObject* marker = Town->Find("PoopWallMarker");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->GetComponent<Billboard>(), nullptr);
    auto* canvas = marker->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    Camera* camera = Camera::Main(Runtime);
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(canvas->DrawList().Empty()) << "drawn through the main camera";
    EXPECT_LT(Angle(marker->GetTransform().GetRotation(), camera->GetTransform().GetRotation()), 0.5f);

    auto* hud = Town->FindObjectOfType<GameUserInterfaceFacade>();
    auto* bird = Town->FindObjectOfType<Locomotion>();
    ASSERT_TRUE(hud != nullptr && bird != nullptr);
    Tap(ScreenOf(*hud->FlyButton()->GetGameObject().GetComponent<RectTransform>()), 2);
    Run(0.5f);
    ASSERT_TRUE(bird->GetState<FlyState>()->IsFlying());
    const Quaternion before = camera->GetTransform().GetRotation();
    // A finger dragged over the free screen turns the bird and its camera, 3 pixels a frame.
    const Vector2 free(700.0f, 420.0f);
    Input.InjectTouchDown(5, free);
    Frame();
    for (int i = 1; i <= 60; ++i)
    {
        Input.InjectTouchMove(5, free + Vector2(3.0f * i, 0.0f));
        Frame();
    }
    Input.InjectTouchUp(5, free + Vector2(180.0f, 0.0f));
    Run(0.5f);
    const Quaternion after = camera->GetTransform().GetRotation();
    ASSERT_GT(Angle(before, after), 10.0f) << "the camera turned with the bird";
    EXPECT_LT(Angle(marker->GetTransform().GetRotation(), after), 0.5f);
    EXPECT_FALSE(canvas->DrawList().Empty());
}
