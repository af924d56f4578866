/*
 * Tests the launch counter, the countdown text, the placement of the on-screen ad button and the
 * retries of a failed impression. The first three tests feed fixed inputs to static functions and
 * compare the results. The retry tests place a policy and a display on one game object and give
 * the policy a scripted network, so the send count shows when it tried again. Time passes there
 * only through simulated frames, so the waits cost no real seconds.
 */
#include "AdNetwork/Core/IAdService.h"
#include "AdsService/AdDisplayService.h"
#include "AdsService/AdSessionTracker.h"
#include "AdsService/AdTimer.h"
#include "AdsService/AdsService.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "UI/Ads/ScreenSpaceAdButton.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace Zandori::AdService;

TEST(AdSessionTrackerTest, EachLaunchCountsOneAndResetsTheImpressionsAndACountNearTheLimitStartsLowAgain)
{
    TestSupport::TempDataFolder folder;
    Engine::ManualClock clock;
    Engine::Runtime runtime(TestSupport::TestRuntimeOptions(folder), &clock);
    Engine::PreferenceStore& preferences = runtime.Preferences();
    // The count climbs by one up to 1999999999. From that value or above, the next launch stores 3
    // instead of adding, so even 2147483647 does not overflow.
    struct Case
    {
        int stored; // -1: absent
        int launches;
    };
    for (const Case& c : {Case{-1, 1}, Case{1, 2}, Case{41, 42}, Case{1999999998, 1999999999}, Case{1999999999, 3},
                          Case{2147483647, 3}})
    {
        if (c.stored < 0)
            preferences.DeleteKey(AdSessionTracker::AppLaunchCountKey);
        else
            preferences.SetInt(AdSessionTracker::AppLaunchCountKey, c.stored);
        // Written again for each case, so the zero checked below must come from this launch and
        // not from the case before.
        preferences.SetInt(AdSessionTracker::ImpressionCountKey, 7);
        AdSessionTracker::CountLaunch(preferences);
        EXPECT_EQ(preferences.GetInt(AdSessionTracker::AppLaunchCountKey), c.launches) << "stored " << c.stored;
        EXPECT_EQ(preferences.GetInt(AdSessionTracker::ImpressionCountKey), 0) << "stored " << c.stored;
    }
    // Builds on the last case of the table, which left 3 in the store. A new last case would
    // change the 4 expected here.
    AdSessionTracker::CountLaunch(preferences);
    EXPECT_EQ(preferences.GetInt(AdSessionTracker::AppLaunchCountKey), 4) << "the launch after the reset counts 4";
}

TEST(AdTimerTest, TheCountdownPrintsMinutesHoursOrDaysWithTwoDigitsBelow)
{
    struct Case
    {
        float seconds;
        const char* text;
    };
    // The two largest fitting units are printed: 125 s is 2 min 5 s, and 90000 s is 25 h, so one
    // day and one hour. A slightly negative rest, as a countdown may leave after its last frame,
    // prints as zero without a minus sign.
    for (const Case& c : {Case{0.0f, "0m:00s"}, Case{4.3f, "0m:04s"}, Case{125.0f, "2m:05s"}, Case{3600.0f, "1h:00m"},
                          Case{90000.0f, "1d:01h"}, Case{-0.02f, "0m:00s"}})
        EXPECT_EQ(AdTimer::ToTimer(c.seconds), c.text) << c.seconds;
}

TEST(ScreenSpaceAdButtonTest, AButtonAtTheScreensCentreOnAnOverlayOfScaleTwoSitsAtTheOffset)
{
    // On a 2000 by 1000 screen the centre is pixel (1000, 500). At scale 2 the canvas measures
    // 1000 by 500 units and positions count from its middle, so the centre gives (0, 0) and only
    // the offset remains. The offset itself is not divided by the scale: 40 stays 40.
    const Engine::Vector2 at =
        ScreenSpaceAdButton::AnchoredPosition({0.5f, 0.5f}, {2000.0f, 1000.0f}, 2.0f, true, {0.0f, 40.0f});
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 40.0f);
    // The far corner is (2000, 1000) in pixels, (1000, 500) in canvas units, and (500, 250) once
    // half the canvas is taken off.
    const Engine::Vector2 corner =
        ScreenSpaceAdButton::AnchoredPosition({1.0f, 1.0f}, {2000.0f, 1000.0f}, 2.0f, true, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(corner.x, 500.0f);
    EXPECT_FLOAT_EQ(corner.y, 250.0f);
}

// An ad network whose impression sends fail, succeed, or wait until the test answers them.
class ScriptedAdService final : public Core::IAdService
{
public:
    enum class Answer
    {
        Fail,
        Succeed,
        Wait,
    };
    std::vector<Answer> Answers; // by send; past the end: fail
    int ImpressionSends = 0;
    // Holds one source for each send answered with Wait, so an index here counts the waiting sends
    // and not all sends.
    std::vector<Engine::TaskCompletionSource<>> Waiting;

    Engine::Task<Responses::AdConfigResponse> GetAdConfigAsync(Requests::AdConfigRequest,
                                                               Engine::CancellationToken) override
    {
        return Engine::Task<Responses::AdConfigResponse>::FromException(std::runtime_error("not here"));
    }
    Engine::Task<> SendImpressionEventAsync(Requests::AnalyticsEventRequest, Engine::CancellationToken) override
    {
        // The counter is read before it goes up, so the first send takes Answers[0]. With an empty
        // list every send fails, which the four-attempts test relies on.
        const Answer answer =
            ImpressionSends < static_cast<int>(Answers.size()) ? Answers[ImpressionSends] : Answer::Fail;
        ++ImpressionSends;
        if (answer == Answer::Succeed)
            return Engine::Task<>::CompletedTask();
        if (answer == Answer::Wait)
        {
            Waiting.emplace_back();
            return Waiting.back().GetTask();
        }
        return Engine::Task<>::FromException(std::runtime_error("ad network down"));
    }
    Engine::Task<> SendClickEventAsync(Requests::AnalyticsEventRequest, Engine::CancellationToken) override
    {
        return Engine::Task<>::CompletedTask();
    }
    Engine::Task<> SendFailureEventAsync(Requests::AnalyticsEventRequest, Engine::CancellationToken) override
    {
        return Engine::Task<>::CompletedTask();
    }
    Engine::Task<> SendUserPreferenceAsync(Requests::UserPreferenceRequest, Engine::CancellationToken) override
    {
        return Engine::Task<>::CompletedTask();
    }
};

class ImpressionRetryTest : public TestSupport::RuntimeFixture
{
protected:
    ScriptedAdService Network;
    AdsService* Policy = nullptr;

    void SetUp() override
    {
        // A static value that outlives the fixture, so TearDown clears it for the tests that
        // follow.
        BrisvaneManager::deviceId = "dev-1";
        Engine::GameObject& object = PersistentScene().CreateGameObject("Ads");
        auto* display = object.AddComponent<AdDisplayService>();
        // Names the ad to report directly, so an impression can be sent without loading or showing
        // one.
        display->SetReportedAd("asset-1", "flow_a", "video/popup", "t", "landscape");
        Policy = object.AddComponent<AdsService>();
        Policy->SetAdDisplayService(display);
        Policy->SetReportService(&Network);
    }
    void TearDown() override { BrisvaneManager::deviceId.reset(); }
    // Moves time in steps of 0.1 s, so 1.9 s is 19 frames. A part smaller than a step is dropped.
    void RunSeconds(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i)
            Frame(0.1f);
    }
};

TEST_F(ImpressionRetryTest, ADownNetworkGetsFourAttemptsTwoFiveAndTenSecondsApartAndTheImpressionStaysForTheClose)
{
    Policy->SendAdImpressionEvent();
    EXPECT_EQ(Network.ImpressionSends, 1);
    // The checks sit just before and just after each retry. The retries fall due about 2, 7 and 17
    // s after the first send, and the runs end at 1.9, 2.1, 6.9, 7.2 and 17.4 s.
    RunSeconds(1.9f);
    EXPECT_EQ(Network.ImpressionSends, 1);
    RunSeconds(0.2f);
    EXPECT_EQ(Network.ImpressionSends, 2) << "after 2 s";
    RunSeconds(4.8f);
    EXPECT_EQ(Network.ImpressionSends, 2);
    RunSeconds(0.3f);
    EXPECT_EQ(Network.ImpressionSends, 3) << "5 s later";
    RunSeconds(10.2f);
    EXPECT_EQ(Network.ImpressionSends, 4) << "10 s later";
    RunSeconds(30.0f);
    EXPECT_EQ(Network.ImpressionSends, 4) << "four attempts in all";
    EXPECT_TRUE(Policy->HasPendingImpression());
}

TEST_F(ImpressionRetryTest, AnOlderImpressionThatSucceedsLateLeavesTheNewerOnePending)
{
    // The first send stays open while the second fails at once. When the first succeeds
    // afterwards, it may clear only its own impression, so a policy with one shared pending flag
    // would fail here.
    Network.Answers = {ScriptedAdService::Answer::Wait, ScriptedAdService::Answer::Fail};
    Policy->SendAdImpressionEvent();
    Policy->SendAdImpressionEvent();
    ASSERT_EQ(Network.ImpressionSends, 2);
    ASSERT_EQ(Network.Waiting.size(), 1u);
    Network.Waiting[0].SetResult();
    Frame();
    EXPECT_TRUE(Policy->HasPendingImpression()) << "the newer, undelivered impression stays to be retried";
}

} // namespace
