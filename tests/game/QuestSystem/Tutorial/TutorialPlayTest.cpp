#include "support/TownPlay.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "QuestSystem/Tutorial/TutorialDroneLogic.h"
#include "QuestSystem/Tutorial/TutorialPaw.h"
#include "QuestSystem/Tutorial/TutorialPoopTarget.h"
#include "QuestSystem/Tutorial/TutorialSceneController.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// The game from its splash with a fresh record: Play leads to the tutorial course, played by touch.
class TutorialPlayTest : public TestSupport::TownPlayFixture
{
protected:
    std::vector<std::string> Loaded;
    ScopedConnection LoadWatch;

    bool LoadTownScene(std::string& error) override
    {
        LoadWatch = Runtime.Scenes().SceneLoaded.Subscribe([this](Scene& scene) { Loaded.push_back(scene.GetName()); });
        return PlayFromSplash("TutorialScene", error);
    }

    bool PlayFromSplash(const std::string& expected, std::string& error)
    {
        if (!Runtime.Scenes().LoadScene("SplashScene", &error))
            return false;
        // The button is active in the scene's data, but Play only answers once the splash has started and shown
        // it: a person presses it after seeing it on the screen.
        GameObject* start = nullptr;
        Frame();
        RunUntil(10.0f,
                 [&]
                 {
                     start = Runtime.Scenes().ActiveScene()->Find("StartButton");
                     return start != nullptr && start->ActiveInHierarchy();
                 });
        if (start == nullptr)
        {
            error = "no start button on the splash";
            return false;
        }
        const RectTransform& button = *start->GetComponent<RectTransform>();
        // The splash is clicked as a window delivers a click.
        Input.InjectMouseMove(ScreenOf(button, button.GetRect().Center()));
        Input.InjectMouseButton(0, true);
        Input.InjectMouseButton(0, false);
        Frame();
        if (start->ActiveSelf())
        {
            error = "the click did not press Play";
            return false;
        }
        const bool arrived = RunUntil(90.0f, [&] { return Runtime.Scenes().ActiveScene()->GetName() == expected; });
        if (!arrived)
            error = "Play did not lead to " + expected + " but to " + Runtime.Scenes().ActiveScene()->GetName();
        return arrived;
    }

    // The stick pushed forward over a dozen frames, held until `done` or `seconds` pass, then let go.
    template <typename F> bool WalkForwardUntil(float seconds, F done)
    {
        for (int i = 1; i <= 12; ++i)
            HoldStick(static_cast<float>(i) / 12.0f);
        const bool reached = RunUntil(seconds, done);
        ReleaseStick();
        return reached;
    }

    TutorialDroneLogic& Screen(int step)
    {
        const std::string name = "ScreenDrone_" + std::to_string(step);
        for (TutorialDroneLogic* drone : Town->FindObjectsOfType<TutorialDroneLogic>(true))
            if (drone->GetGameObject().GetName() == name)
                return *drone;
        throw std::runtime_error("no " + name);
    }

    TutorialSceneController& Course() { return *Town->FindObjectOfType<TutorialSceneController>(); }
    bool Flying() { return Bird->GetState<FlyState>()->IsFlying(); }
};
} // namespace

TEST_F(TutorialPlayTest, TheCourseUnlocksFlyingPutsAFallenBirdBackAndItsFinishLeadsToTheTownForGood)
{
    Run(1.5f); // the HUD pops in while the bird is put on the start point
    ASSERT_NO_FATAL_FAILURE(FindStick());
    EXPECT_LT(glm::distance(Bird->GetTransform().GetPosition(), Vector3(0.0f, 0.1f, 0.0f)), 0.5f)
        << "the bird begins at the start point";
    Press(Hud->FlyButton(), 0.15f);
    Run(0.8f);
    EXPECT_FALSE(Flying()) << "flying is locked before the take-off step";
    EXPECT_GT(Screen(0).FramesShown(), 0) << "the first step's clip plays";
    EXPECT_EQ(Screen(1).FramesShown(), 0);

    // The hint paw runs its spline from the first key to its lock, fading in and out at the ends.
    auto* paw = Town->FindObjectOfType<TutorialPaw>();
    ASSERT_NE(paw, nullptr);
    auto* pawLook = paw->GetTransform().Find("Paw")->GetGameObject().GetComponent<MeshRenderer>();
    float nearest = 1e9f, furthest = -1e9f, brightest = 0.0f, faintest = 1.0f;
    for (int frame = 0; frame < 330; ++frame)
    {
        Frame();
        nearest = std::min(nearest, paw->GetTransform().GetPosition().z);
        furthest = std::max(furthest, paw->GetTransform().GetPosition().z);
        const float alpha = pawLook->GetMaterial()->GetColor("_BaseColor").a;
        brightest = std::max(brightest, alpha);
        faintest = std::min(faintest, alpha);
    }
    EXPECT_LT(nearest, 71.0f) << "the paw starts at the key";
    EXPECT_GT(furthest, 74.0f) << "and reaches the lock";
    EXPECT_GT(brightest, 0.9f) << "it shows along the way";
    EXPECT_LT(faintest, 0.2f) << "and fades at the ends";

    ASSERT_TRUE(WalkForwardUntil(15.0f, [&] { return Course().CurrentScreenIndex() >= 1; }))
        << "walked into the take-off step; the bird is at " << Bird->GetTransform().GetPosition().x << ", "
        << Bird->GetTransform().GetPosition().y << ", " << Bird->GetTransform().GetPosition().z << " active "
        << Bird->IsActive() << " kinematic " << Bird->Rigidbody()->IsKinematic();
    Run(0.5f);
    const int64_t firstClip = Screen(0).FramesShown();
    Press(Hud->FlyButton(), 0.15f);
    EXPECT_TRUE(RunUntil(1.5f, [&] { return Flying(); })) << "flying is allowed from the take-off step on";
    EXPECT_GT(Screen(1).FramesShown(), 0) << "the take-off step's clip plays";
    EXPECT_LE(Screen(0).FramesShown(), firstClip) << "the first step's clip stopped";

    // Boosting: the finger pushed past the stick's knob boosts only from the boost step on.
    auto pushFar = [&]
    {
        for (int i = 1; i <= 12; ++i)
            HoldStick(2.7f * static_cast<float>(i) / 12.0f);
        Run(0.5f);
    };
    pushFar();
    EXPECT_FALSE(Bird->GetState<FlyState>()->Boost()) << "no boost before its step";
    ReleaseStick();
    PlaceBird({0.0f, 8.0f, 45.0f});
    EXPECT_TRUE(RunUntil(1.0f, [&] { return Course().CurrentScreenIndex() >= 3; }));
    pushFar();
    EXPECT_TRUE(Bird->GetState<FlyState>()->Boost()) << "boosting from the boost step on";
    ReleaseStick();
    Run(0.3f);

    // A dropping on a target makes it wobble and move aside.
    PlaceBird({0.0f, 4.0f, 82.0f});
    EXPECT_TRUE(RunUntil(1.0f, [&] { return Course().CurrentScreenIndex() >= 5; }));
    TutorialPoopTarget* target = nullptr;
    for (TutorialPoopTarget* t : Town->FindObjectsOfType<TutorialPoopTarget>())
        if (t->GetGameObject().GetName() == "PoopTarget_1")
            target = t;
    ASSERT_NE(target, nullptr);
    const Vector3 before = target->GetTransform().GetPosition();
    bool hit = false;
    for (int attempt = 0; attempt < 5 && !hit; ++attempt)
    {
        PlaceBird(before + Vector3(0.0f, 2.5f, -0.6f));
        Press(Hud->PoopButton(), 0.12f);
        hit = RunUntil(1.0f, [&] { return target->IsPooped(); });
    }
    ASSERT_TRUE(hit) << "a dropping reached the target";
    EXPECT_TRUE(target->IsWobbling());
    Run(4.0f);
    EXPECT_GT(glm::distance(target->GetTransform().GetPosition(), before), 3.0f) << "moved out of the way";

    // A fall in the flying part: a short black fade, then the bird stands at the part's return point.
    PlaceBird({8.0f, 0.6f, 28.0f});
    EXPECT_TRUE(RunUntil(1.0f, [&] { return Course().IsRespawning(); }));
    EXPECT_TRUE(RunUntil(3.0f, [&] { return !Course().IsRespawning(); }));
    EXPECT_LT(glm::distance(Bird->GetTransform().GetPosition(), Vector3(0.0f, 0.1f, 18.0f)), 1.0f);

    // The finish stores the tutorial as done; the exit behind it loads the town.
    PlaceBird({0.0f, 1.0f, 96.0f});
    Run(0.5f);
    PlaceBird({0.0f, 1.0f, 100.0f});
    ASSERT_TRUE(RunUntil(90.0f, [&] { return Runtime.Scenes().ActiveScene()->GetName() == TownScene; }))
        << "the exit leads to the town";

    // A second start goes straight to the town.
    Loaded.clear();
    std::string error;
    ASSERT_TRUE(PlayFromSplash(TownScene, error)) << error;
    EXPECT_EQ(std::count(Loaded.begin(), Loaded.end(), std::string("TutorialScene")), 0);
}
