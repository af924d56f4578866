#include "support/TownPlay.h"

#include "Composition/SceneTransitor.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Vignette/Vignette.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"

using namespace Engine;

namespace
{
class SceneExitInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
        ASSERT_NO_FATAL_FAILURE(FindStick());
        GameObject* area = Town->Find("ExitArea");
        ASSERT_NE(area, nullptr);
        Exit = area->GetComponent<SceneTransitor>();
        ASSERT_NE(Exit, nullptr);
        Curtain = Town->FindObjectOfType<Vignette>();
        ASSERT_NE(Curtain, nullptr);
    }

    Vector4 Global(const char* name)
    {
        return RenderWorld::Of(Runtime).Globals().GetVector(Shader::PropertyToID(name), Vector4(-9.0f));
    }

    SceneTransitor* Exit = nullptr;
    Vignette* Curtain = nullptr;
};
} // namespace

TEST_F(SceneExitInTownTest, WalkingIntoTheTunnelStopsTheBirdClosesTheScreenAndStartsTheTownAgain)
{
    // The town publishes where the bird is and where it heads for its shaders.
    const Vector3 start = Bird->GetTransform().GetPosition();
    EXPECT_LT(Magnitude(Vector3(Global("_BirdPosition")) - start), 1e-3f);

    // Another agent kind in the exit, or the bird in another area, does nothing.
    DistanceCheckAgent* birdAgent = Bird->GetGameObject().GetComponent<DistanceCheckAgent>();
    ASSERT_NE(birdAgent, nullptr);
    DistanceCheckArea* exitArea = Exit->GetGameObject().GetComponent<DistanceCheckArea>();
    DistanceCheckArea* deathZone = Town->Find("DeathZone")->GetComponent<DistanceCheckArea>();
    DistanceCheckAgent* ground =
        Town->Find("Town")->GetTransform().Find("Ground")->GetGameObject().GetComponent<DistanceCheckAgent>();
    ASSERT_NE(ground, nullptr);
    Exit->OnAgentInArea(*ground, *exitArea);
    Exit->OnAgentInArea(*birdAgent, *deathZone);
    Run(4.0f);
    EXPECT_FALSE(Exit->IsLoading());
    EXPECT_TRUE(Curtain->CanFadeOut());

    // Set down on the pavement before the alley, the player turns the view onto the tunnel and walks in.
    const Vector3 mouth = Town->Find("TunnelMouth")->GetTransform().GetPosition();
    PlaceBird({mouth.x - 6.0f, 0.25f, mouth.z});
    Run(0.5f);
    ASSERT_TRUE(AimAt(Town->Find("TunnelMouth")->GetTransform()));
    HoldStick(1.0f);
    Run(0.8f);
    // Frames without a physics step see the body still, so the heading is read over a few frames.
    Vector4 heading{0.0f};
    for (int frame = 0; frame < 6 && heading.x <= 0.9f; ++frame, Step())
        heading = Global("_BirdDirection");
    EXPECT_GT(heading.x, 0.9f) << "the bird heads into the alley";
    EXPECT_EQ(heading.w, 0.0f);
    ASSERT_TRUE(RunUntil(4.0f, [&] { return !Curtain->CanFadeOut(); })) << "the bird reaches the tunnel";
    ReleaseStick();
    EXPECT_FALSE(Bird->IsActive());
    const Vector3 stopped = Bird->GetTransform().GetPosition();

    // The screen closes to black over the 3 s and holds shut; the load starts once it is closed.
    Run(1.5f);
    EXPECT_NEAR(Curtain->Visibility(), 0.5f, 0.05f);
    EXPECT_EQ(Curtain->GetColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Exit->IsLoading());
    EXPECT_LT(Magnitude((Bird->GetTransform().GetPosition() - stopped) * Vector3(1, 0, 1)), 0.2f);
    Scene* first = Town;
    ASSERT_TRUE(RunUntil(2.0f, [&] { return Exit->IsLoading(); }));
    EXPECT_EQ(Curtain->Visibility(), 1.0f);

    ASSERT_TRUE(RunUntil(10.0f, [&] { return Runtime.Scenes().ActiveScene() != first; })) << "the town loads anew";
    Frames(5);
    FindTown();
    EXPECT_LT(Magnitude(Bird->GetTransform().GetPosition() - start), 1.0f) << "the bird starts at the town's start";
    EXPECT_TRUE(Bird->IsActive());
}
