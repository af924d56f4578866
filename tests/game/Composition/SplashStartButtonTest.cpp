/*
 * Runs the splash scene in a full runtime whose clock and frames are stepped by hand, and plays it
 * through injected mouse input. SetUp loads the scene and finds the start button; the tests then
 * click and watch that button, the camera's children and the stored preferences. Frame moves the
 * manual clock and the loop by the same sixtieth of a second, so the two stay in step.
 */
#include "AdsService/GamePointAnalytics.h"
#include "Composition/SplashScreenController.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace
{

// The real splash scene with input and UI, clicked the way a window delivers a quick click:
// the press and the release arrive before the same frame.
class SplashStartButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These flags and counters are static and outlive a single test, so they are reset before
        // the runtime loads the scene.
        Brisvane::initialized = false;
        BrisvaneManager::ResetForNewRun();
        GamePointAnalytics::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.DataDirectory = _data.Path().string();
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        Input = &Runtime->AddSubsystem(std::make_unique<Engine::InputSystem>(*Runtime));
        Engine::UiSystem::Ensure(*Runtime).SetScreenSize({1280.0f, 720.0f});
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        ASSERT_TRUE(Runtime->Scenes().LoadScene("SplashScene"));
        Frame();
        StartButton = Runtime->Scenes().ActiveScene()->Find("StartButton");
        ASSERT_NE(StartButton, nullptr);
        ASSERT_TRUE(StartButton->ActiveSelf());
    }

    void TearDown() override { Brisvane::initialized = false; }

    void Frame()
    {
        Clock.Advance(1.0f / 60.0f);
        Runtime->Loop().RunFrame(1.0f / 60.0f);
    }

    void ClickInOneFrame(Engine::Vector2 point)
    {
        Input->InjectMouseMove(point);
        Input->InjectMouseButton(0, true);
        Input->InjectMouseButton(0, false);
        Frame();
    }

    Engine::Vector2 ButtonCentre() const
    {
        auto* rect = StartButton->GetComponent<Engine::RectTransform>();
        // The rectangle's centre is in the button's own space; TransformPoint applies position and
        // scale of the whole UI hierarchy, and the result serves directly as a mouse position.
        Engine::Vector3 centre = rect->GetTransform().TransformPoint(Engine::Vector3(rect->GetRect().Center(), 0.0f));
        return {centre.x, centre.y};
    }

    // Members are destroyed in reverse order, so the folder and the clock, which the runtime was
    // given, must stay declared above it.
    StorageTestSupport::TempFolder _data;
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    Engine::InputSystem* Input = nullptr;
    Engine::GameObject* StartButton = nullptr;
};

TEST_F(SplashStartButtonTest, AQuickClickOnPlayStartsLoadingAndAClickBesideItDoesNot)
{
    ClickInOneFrame({20.0f, 20.0f});
    Frame();
    EXPECT_TRUE(StartButton->ActiveSelf()) << "a click in a corner misses the button";

    ClickInOneFrame(ButtonCentre());
    Frame();
    EXPECT_FALSE(StartButton->ActiveSelf()) << "the click pressed Play: the bar takes the button's place";
}

TEST_F(SplashStartButtonTest, PlayWarmsTheShadersUpBehindTheLoadingScreenOnceForAllLaunches)
{
    Engine::Transform& camera = Runtime->Scenes().ActiveScene()->Find("Main Camera")->GetTransform();
    EXPECT_FALSE(Runtime->Preferences().HasKey("ShadersWarmVersion"));
    ClickInOneFrame(ButtonCentre());
    int framesShowingATemplate = 0;
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame();
        // The sum over ten frames counts template-frames: two templates shown for one frame each
        // give 1 + 1 = 2, while one that lingered would push it higher.
        framesShowingATemplate += camera.ChildCount();
    }
    EXPECT_EQ(framesShowingATemplate, 2) << "each warm-up template is in front of the camera for one frame";
    // The default of -1 tells a missing key from a stored version.
    EXPECT_EQ(Runtime->Preferences().GetInt("ShadersWarmVersion", -1), 2);
}

} // namespace
