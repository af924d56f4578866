/*
 * Runs scene loads through the game-wide context and checks the order and timing of the start,
 * progress and end events. The fixture writes each event as text with the number of the frame that
 * raised it, so one list shows both. The splash tests build on this: pressing start waits for the
 * publisher SDK or a time-out, then goes through the same loading service. Frames are stepped by
 * hand, so the expected frame numbers follow from simple sums.
 */
#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "AdsService/GamePointAnalytics.h"
#include "Composition/SplashScreenController.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using SceneType = SceneLoadingService::SceneType;
// The names that the loaded scenes report, for comparison with ActiveSceneName; the enumerators of
// SceneType are separate values.
constexpr const char* TownScene = "NonVrBlocking_04 Logic";
constexpr const char* TutorialScene = "TutorialScene";

// The game-wide context from the real project template, with its data in a temporary folder.
class SceneLoadingServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are static and outlive a test, so they are cleared before the runtime is built.
        // Otherwise an SDK left ready by one test would change the waiting in the next.
        Brisvane::initialized = false;
        BrisvaneManager::ResetForNewRun();
        GamePointAnalytics::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.DataDirectory = _data.Path().string();
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        Service = &Runtime->GetSubsystem<Engine::ContextSystem>()->ProjectContainer().Resolve<SceneLoadingService>();
        // The handlers read FrameNumber when they are called, so an event raised before any frame
        // is marked @0.
        Service->OnStartSceneLoading.Subscribe([this] { Events.push_back(fmt::format("start@{}", FrameNumber)); });
        Service->OnLoadingProgress.Subscribe([this](float p)
                                             { Events.push_back(fmt::format("progress {:.1f}@{}", p, FrameNumber)); });
        Service->OnEndSceneLoading.Subscribe([this] { Events.push_back(fmt::format("end@{}", FrameNumber)); });
    }

    void TearDown() override { Brisvane::initialized = false; }

    void Frame(float seconds)
    {
        // Counted before the loop runs, so events raised during the frame carry its own number.
        // The clock and the loop advance by the same amount.
        ++FrameNumber;
        Clock.Advance(seconds);
        Runtime->Loop().RunFrame(seconds);
    }

    std::string ActiveSceneName() const
    {
        Engine::Scene* active = Runtime->Scenes().ActiveScene();
        return active != nullptr ? active->GetName() : std::string();
    }

    StorageTestSupport::TempFolder _data;
    // Declared before Runtime, which gets its address, so the clock is destroyed after it.
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    SceneLoadingService* Service = nullptr;
    std::vector<std::string> Events;
    int FrameNumber = 0;
};

// Four frames of 0.25 s make up the one second. Progress then reads 0.0 in frame 4 and 0.9 in
// frame 5, and frame 6 brings the end instead of a progress of 1.0.
TEST_F(SceneLoadingServiceTest, LoadRaisesStartThenWaitsOneSecondThenProgressEachFrameThenEnd)
{
    Service->LoadScene(SceneType::TownScene);
    EXPECT_EQ(Events, (std::vector<std::string>{"start@0"}));
    // Frames of 0.25 s: the load starts in frame 4, when one second of game time has passed.
    for (int i = 0; i < 8; ++i)
        Frame(0.25f);
    EXPECT_EQ(Events, (std::vector<std::string>{"start@0", "progress 0.0@4", "progress 0.9@5", "end@6"}));
    EXPECT_EQ(ActiveSceneName(), TownScene);
    EXPECT_EQ(Service->CurrentSceneType(), SceneType::TownScene);
    EXPECT_EQ(Service->PreviousSceneType(), SceneType::SplashScene);
    EXPECT_FALSE(Service->IsLoading());
}

// At half speed a frame adds 0.125 s. Seven frames give 0.875 s and the eighth completes the
// second, so loading begins at frame 8 and not at frame 4.
TEST_F(SceneLoadingServiceTest, PauseIsGameTime)
{
    Runtime->GetTime().SetTimeScale(0.5f);
    Service->LoadScene(SceneType::HubScene);
    for (int i = 0; i < 7; ++i)
        Frame(0.25f);
    EXPECT_EQ(Events, (std::vector<std::string>{"start@0"})) << "half speed: 0.875 s of game time so far";
    Frame(0.25f);
    EXPECT_EQ(Events.back(), "progress 0.0@8");
}

// None and the value 5 raise no start event at all. A request made during a load is logged and
// dropped, not queued: the single end event belongs to the town.
TEST_F(SceneLoadingServiceTest, TypesOutsideTheTableAndSecondRequestsLoadNothing)
{
    Service->LoadScene(SceneType::None);
    Service->LoadScene(static_cast<SceneType>(5));
    EXPECT_TRUE(Events.empty());

    Engine::LogCapture log;
    Service->LoadScene(SceneType::TownScene);
    Service->LoadScene(SceneType::HubScene);
    EXPECT_TRUE(log.Contains("[SceneLoadingService] A scene is already loading"));
    for (int i = 0; i < 8; ++i)
        Frame(0.25f);
    EXPECT_EQ(std::count_if(Events.begin(), Events.end(), [](const std::string& e) { return e.starts_with("end"); }),
              1);
    EXPECT_EQ(ActiveSceneName(), TownScene);
}

class SplashFlowTest : public SceneLoadingServiceTest
{
protected:
    // Loads the splash straight through the runtime's scenes and not through Service, so Events
    // stays empty until the splash itself asks for a load.
    SplashScreenController& LoadSplash()
    {
        EXPECT_TRUE(Runtime->Scenes().LoadScene("SplashScene"));
        SplashScreenController* splash = Runtime->Scenes().ActiveScene()->FindObjectOfType<SplashScreenController>();
        EXPECT_NE(splash, nullptr);
        return *splash;
    }
};

TEST_F(SplashFlowTest, WaitsForTheSdkThenSendsMainMenuOnceAndLoadsTheFirstScene)
{
    Engine::LogCapture log;
    SplashScreenController& splash = LoadSplash();
    Engine::GameObject* startButton = Runtime->Scenes().ActiveScene()->Find("StartButton");
    Frame(0.1f);
    ASSERT_NE(startButton, nullptr);
    EXPECT_TRUE(startButton->ActiveSelf());

    // Pressed before the SDK is ready: the bar shows, and nothing loads.
    splash.LoadGame();
    EXPECT_FALSE(startButton->ActiveSelf());
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_TRUE(Events.empty());
    EXPECT_FALSE(log.Contains("[GamePointAnalytics] MainMenu"));

    // Starts at a value that no fill amount takes, so a callback that never ran would fail the
    // check below.
    float fillAtProgress = -1.0f;
    // The fill is read during the callback because the splash is replaced once the load ends. The
    // last progress reported is 0.9, so that is the value left over.
    Service->OnLoadingProgress.Subscribe([&](float) { fillAtProgress = splash.FillAmount(); });
    Brisvane::initialized = true;
    // 1.5 s covers the one-second pause and the few frames of loading after it.
    for (int i = 0; i < 15; ++i)
        Frame(0.1f);
    EXPECT_EQ(log.Count("[GamePointAnalytics] MainMenu"), 1);
    EXPECT_EQ(log.Count("[BrisvaneManager] game_start"), 1);
    EXPECT_FLOAT_EQ(fillAtProgress, 0.9f) << "the bar follows the load";
    EXPECT_EQ(ActiveSceneName(), TutorialScene) << "a fresh record starts on the tutorial";
    ASSERT_FALSE(Events.empty());
    EXPECT_TRUE(Events.back().starts_with("end")) << "the load outlives the splash it replaces";
}

TEST_F(SplashFlowTest, ProgressReachesTheFillImageNotTheBarsBackground)
{
    SplashScreenController& splash = LoadSplash();
    // The bar is hidden until the load, so it is reached by path rather than by an active-only search.
    Engine::GameObject* canvas = Runtime->Scenes().ActiveScene()->Find("SplashCanvas");
    ASSERT_NE(canvas, nullptr);
    Engine::Transform* bar = canvas->GetTransform().Find("ProgressBar");
    Engine::Transform* fillObject = canvas->GetTransform().Find("ProgressBar/Fill");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(fillObject, nullptr);
    auto* background = bar->GetGameObject().GetComponent<Engine::Image>();
    auto* fill = fillObject->GetGameObject().GetComponent<Engine::Image>();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(fill, nullptr);
    // A value other than zero, so the check after the frame proves that the bar was emptied and
    // did not merely start empty.
    fill->SetFillAmount(0.5f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.0f) << "the start screen empties the bar";

    // Kept for comparison at the end: a progress handler that wrote to the background would change
    // it.
    const float backgroundFill = background->GetFillAmount();
    for (float progress : {0.3f, 0.9f, 1.5f})
    {
        // The event is raised directly, without a load. 1.5 lies outside the normal range and has
        // to be cut to 1.0.
        Service->OnLoadingProgress.Invoke(progress);
        EXPECT_FLOAT_EQ(fill->GetFillAmount(), std::min(progress, 1.0f)) << progress;
    }
    EXPECT_FLOAT_EQ(splash.FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(background->GetFillAmount(), backgroundFill);
}

TEST_F(SplashFlowTest, GoesOnWithoutTheSdkAfterTheTimeOut)
{
    Engine::LogCapture log;
    SplashScreenController& splash = LoadSplash();
    splash.LoadGame();
    // 9.5 s, just short of the 10 s limit, so no load may have started.
    for (int i = 0; i < 95; ++i)
        Frame(0.1f);
    EXPECT_TRUE(Events.empty());
    // This reaches 11.5 s: the time-out at 10 s, the one-second pause, and about five frames for
    // the load. MainMenu stays unsent on this path.
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_EQ(log.Count("[SplashScreenController] The publisher SDK was not ready after 10 s"), 1);
    EXPECT_FALSE(log.Contains("[GamePointAnalytics] MainMenu"));
    EXPECT_EQ(ActiveSceneName(), TutorialScene) << "a fresh record starts on the tutorial";
}

} // namespace
