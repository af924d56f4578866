#include "SdkTestSupport.h"

#include "PublisherSDK/BrisvaneAds.h"

#include "platform/admediation/AdMediationStandIn.h"

#include <algorithm>

namespace
{

using Platform::AdLoadOutcome;
using Platform::AdMediationStandIn;
using Platform::AdShowOutcome;

constexpr const char* InterstitialUnit = "desktop-interstitial-unit";
constexpr const char* BannerUnit = "desktop-banner-unit";

class BrisvaneAdsTest : public SdkTestSupport::SdkFixture
{
protected:
    AdMediationStandIn& Ads() { return AdMediationStandIn::Ensure(*Runtime); }

    long Count(const std::string& name) const
    {
        auto names = Plugin->EventNames();
        return std::count(names.begin(), names.end(), name);
    }

    // Runs frames of `step` seconds (real and game time alike) for `seconds`.
    void Advance(double seconds, double step = 0.05)
    {
        // Adding 0.05 repeatedly gathers rounding error. The small 1e-9 allowance stops a clock
        // that lands a hair short of the end from running one frame too many.
        const double end = Clock.Now() + seconds - 1e-9;
        while (Clock.Now() < end)
        {
            // The clock moves before the frame runs, so code in the frame sees the time at the end
            // of its step.
            Clock.Advance(step);
            Runtime->Loop().RunFrame(static_cast<float>(step));
        }
    }
    // Tests the condition before the time, so a condition that already holds runs no frame.
    // Returns false once the limit has passed, which callers turn into a failure with ASSERT_TRUE.
    bool AdvanceUntil(const std::function<bool()>& done, double maxSeconds)
    {
        const double end = Clock.Now() + maxSeconds;
        while (!done())
        {
            if (Clock.Now() > end)
                return false;
            Advance(0.05);
        }
        return true;
    }
    // The SDK started and both full-screen ads loaded.
    bool StartAndLoad()
    {
        return Start() &&
               AdvanceUntil([] { return BrisvaneAds::interstitialFetched && BrisvaneAds::rewardedFetched; }, 10.0);
    }
    // The ad layer's time stamps are on the unscaled clock, so the distance to a limit has to be
    // worked out from this value.
    float Unscaled() { return Runtime->GetTime().UnscaledTime(); }
};

TEST_F(BrisvaneAdsTest, FailedLoadsRetryAfterGrowingWaitsThatStayAt35Seconds)
{
    Ads().GetSettings().Interstitial.Load = AdLoadOutcome::Failed;
    // Failing without delay leaves the retry wait as the whole gap between two requests.
    Ads().GetSettings().Interstitial.LoadSeconds = 0.0;
    Ads().GetSettings().Interstitial.ShowSeconds = 1.0;
    ASSERT_TRUE(Start());

    std::vector<double> loads;
    int seen = 0;
    // The nine expected waits add up to 210 s, so the 400 s bound matters only when the retry loop
    // stalls, and then the size check below fails instead of the test hanging.
    while (loads.size() < 10 && Clock.Now() < 400.0)
    {
        Advance(0.05);
        // Requests are noticed by polling the total after each frame, so a recorded time can be
        // late by about a frame. The tolerance of 0.11 covers two frames of 0.05 s.
        if (int requests = Ads().LoadRequests(Platform::InterstitialAdFormat); requests != seen)
        {
            seen = requests;
            loads.push_back(Clock.Now());
        }
    }
    ASSERT_EQ(loads.size(), 10u);
    const double expected[] = {5, 10, 15, 20, 25, 30, 35, 35, 35};
    for (size_t i = 1; i < loads.size(); ++i)
        EXPECT_NEAR(loads[i] - loads[i - 1], expected[i - 1], 0.11) << "wait before load " << i;
    EXPECT_EQ(Count("int_not_loaded"), 10);

    // A success ends the loop; once the ad has closed the next loop starts at the same 35 s.
    Ads().QueueLoadOutcomes(Platform::InterstitialAdFormat, {AdLoadOutcome::Loaded});
    ASSERT_TRUE(AdvanceUntil([] { return BrisvaneAds::interstitialFetched; }, 40.0));
    const int afterSuccess = Ads().LoadRequests(Platform::InterstitialAdFormat);
    // 40 s is longer than the largest wait of 35 s, so a loop still running would have made
    // another request by now.
    Advance(40.0);
    EXPECT_EQ(Ads().LoadRequests(Platform::InterstitialAdFormat), afterSuccess) << "a loaded ad stops the loop";
    ASSERT_TRUE(BrisvaneAds::ShowInterstitial("int_gameplay", nullptr, true));
    ASSERT_TRUE(AdvanceUntil([] { return !BrisvaneAds::interstitialShowing; }, 5.0));
    const double closed = Clock.Now();
    ASSERT_TRUE(AdvanceUntil([&] { return Ads().LoadRequests(Platform::InterstitialAdFormat) > afterSuccess; }, 40.0));
    // A wait reset by the successful load would show up here as 5 s.
    EXPECT_NEAR(Clock.Now() - closed, 35.0, 0.11);
}

TEST_F(BrisvaneAdsTest, InterstitialsArePacedAfterStartThenByTheGapOfEachShow)
{
    Ads().GetSettings().Interstitial.ShowSeconds = 1.0;
    ASSERT_TRUE(StartAndLoad());
    BrisvaneAdsConfig& config = BrisvaneRemoteConfig::adsConfig;
    config.after_start = 30;
    config.after_first_start = 0;
    config.between_interstitial = 90;
    config.after_rewarded = 0;
    // Only two gaps are listed for three shows, so the third has to fall back to
    // between_interstitial. The three lengths differ, so a gap taken from the wrong place is
    // noticed.
    BrisvaneAds::betweenInterstitialArray = std::vector<int32_t>{30, 60};

    // The after-start phase: 30 s from the start of the ad layer.
    Advance(BrisvaneAds::gameStartTime + 29.8 - Unscaled());
    EXPECT_FALSE(BrisvaneAds::InterstitialAvailable("int_gameplay"));
    // Steps from 29.8 s to 30.1 s after the start, so the limit of 30 s lies between the two
    // checks.
    Advance(0.3);
    EXPECT_TRUE(BrisvaneAds::InterstitialAvailable("int_gameplay"));

    // Then the gaps after the first, second and third show: 30 and 60 s from the array, then 90 s.
    for (int gap : {30, 60, 90})
    {
        int closed = 0;
        ASSERT_TRUE(BrisvaneAds::ShowInterstitial(
            "int_gameplay", [&] { ++closed; }, false));
        // Waiting for the next ad to load as well as for the close means that a refusal below
        // comes from the gap, not from a missing ad.
        ASSERT_TRUE(
            AdvanceUntil([] { return !BrisvaneAds::interstitialShowing && BrisvaneAds::interstitialFetched; }, 60.0));
        EXPECT_EQ(closed, 1);
        // Despite its name, timeSinceLastInterstitial is used as a point in time, to which the gap
        // is added. For a gap of 30 the checks fall 29.8 s and 30.1 s after it.
        Advance(BrisvaneAds::timeSinceLastInterstitial + gap - 0.2 - Unscaled());
        EXPECT_FALSE(BrisvaneAds::InterstitialAvailable("int_gameplay")) << "gap " << gap;
        Advance(0.3);
        EXPECT_TRUE(BrisvaneAds::InterstitialAvailable("int_gameplay")) << "gap " << gap;
    }
    EXPECT_EQ(BrisvaneAds::interstitalCounter, 3);
    EXPECT_EQ(Runtime->Preferences().GetInt("firstInstallation", 0), 1);
}

TEST_F(BrisvaneAdsTest, AShownInterstitialReportsItsEventsAndCountsAsWatched)
{
    Ads().GetSettings().Interstitial.ShowSeconds = 1.0;
    ASSERT_TRUE(StartAndLoad());
    ASSERT_TRUE(BrisvaneAds::ShowInterstitial("int_gameplay", nullptr, true));
    ASSERT_TRUE(AdvanceUntil([] { return !BrisvaneAds::interstitialShowing; }, 5.0));
    std::vector<std::string> shown;
    // Other events, such as those for loading, are filtered out. Comparing the whole remaining
    // list checks the order and also that none of the four is sent twice.
    for (const std::string& name : Plugin->EventNames())
        if (name == "int_start" || name == "int_shown" || name == "int_paid" || name == "int_closed")
            shown.push_back(name);
    EXPECT_EQ(shown, (std::vector<std::string>{"int_start", "int_shown", "int_paid", "int_closed"}));
    // The game's interstitial placements begin with "int_".
    EXPECT_EQ(Runtime->Preferences().GetInt("WATCHED_INTERSTITIAL_AD_COUNTER", 0), 1);
    EXPECT_EQ(Ads().Shows().back().Placement, "int_gameplay");
    // The custom data is searched as plain text, so this also fixes its compact form, without a
    // space after the colon.
    EXPECT_NE(Ads().Shows().back().CustomData.find("\"placement\":\"int_gameplay\""), std::string::npos);
}

TEST_F(BrisvaneAdsTest, SwitchesAndNoAdsRefuseWithTheCallbackAtOnce)
{
    ASSERT_TRUE(StartAndLoad());
    // Lifts the wait after the start, so that a refusal below can be traced to a switch.
    BrisvaneRemoteConfig::adsConfig.after_start = 0;
    BrisvaneRemoteConfig::adsPlacmentSettings = std::vector<BrisvaneAdsPlacments>(2);
    auto& list = *BrisvaneRemoteConfig::adsPlacmentSettings;
    list[0].placement = "int_off";
    // The capital letter is deliberate: the status is matched exactly, so "On" blocks the
    // placement just as "off" does.
    list[0].status = "On";
    list[1].placement = "rew_off";
    list[1].status = "off";
    ASSERT_TRUE(BrisvaneAds::InterstitialAvailable("int_gameplay")) << "an unlisted placement is allowed";
    EXPECT_FALSE(BrisvaneAds::InterstitialAvailable("int_off")) << "only the exact status \"on\" allows";
    // The placement switch stops rewarded ads too.
    EXPECT_TRUE(BrisvaneAds::RewardedAvailable("rew_Revive"));
    EXPECT_FALSE(BrisvaneAds::RewardedAvailable("rew_off"));

    struct Case
    {
        const char* name;
        std::function<void()> set;
        // The facade answers no-ads itself; the remote switch is the ad layer's.
        bool unavailable;
    };
    const Case cases[] = {
        {"disable_interstitial", [] { BrisvaneRemoteConfig::adsConfig.disable_interstitial = true; }, true},
        {"no-ads", [] { BrisvaneManager::noAds = true; }, false},
    };
    for (const Case& c : cases)
    {
        // Both switches are cleared first so that a refusal belongs to the case being run and not
        // to the one before it.
        BrisvaneRemoteConfig::adsConfig.disable_interstitial = false;
        BrisvaneManager::noAds = false;
        c.set();
        // Under no-ads the availability query still answers true and the show call alone refuses,
        // so callers cannot use the query to find out about no-ads.
        EXPECT_EQ(BrisvaneAds::InterstitialAvailable("int_gameplay"), !c.unavailable) << c.name;
        // A refused show must still run the close callback, exactly once and before returning,
        // because a game flow waiting on it would otherwise stall.
        int closed = 0;
        EXPECT_FALSE(BrisvaneAds::ShowInterstitial(
            "int_gameplay", [&] { ++closed; }, true))
            << c.name;
        EXPECT_EQ(closed, 1) << c.name;
        EXPECT_TRUE(BrisvaneAds::RewardedAvailable("rew_Revive")) << c.name << " leaves rewarded ads alone";
    }
    // A refusal by a switch is neither a started show nor a missing fill, so it must leave no
    // trace in those two figures.
    EXPECT_EQ(Count("int_start"), 0);
    EXPECT_EQ(Count("int_nofill"), 0);
}

TEST_F(BrisvaneAdsTest, ARewardedShowCallsBackOnceWithWhetherTheRewardCame)
{
    struct Case
    {
        AdShowOutcome outcome;
        bool rewarded;
    };
    const Case cases[] = {
        {AdShowOutcome::Completed, true},
        {AdShowOutcome::RewardAfterHide, true},
        {AdShowOutcome::Skipped, false},
        {AdShowOutcome::DisplayFailed, false},
    };
    for (const Case& c : cases)
    {
        // Each outcome gets its own run, so a flag or a loaded ad left by one case cannot affect
        // the next.
        NewRun();
        Ads().GetSettings().Rewarded.Show = c.outcome;
        Ads().GetSettings().Rewarded.ShowSeconds = 1.0;
        ASSERT_TRUE(StartAndLoad());
        std::vector<bool> answers;
        BrisvaneAds::ShowRewarded("rew_Revive", [&](bool granted) { answers.push_back(granted); });
        // Just after the call the ad is still open, so there may be no answer yet. A display
        // failure is the exception and may answer within the call.
        EXPECT_TRUE(answers.empty() || c.outcome == AdShowOutcome::DisplayFailed);
        // Leaves time for the one-second show, a reward that arrives after the hide, and the next
        // load, and would also reveal a second answer.
        Advance(5.0);
        ASSERT_EQ(answers.size(), 1u) << static_cast<int>(c.outcome);
        EXPECT_EQ(answers[0], c.rewarded) << static_cast<int>(c.outcome);
        EXPECT_FALSE(BrisvaneAds::rewardedShowing);
        EXPECT_TRUE(BrisvaneAds::rewardedFetched) << "the next rewarded ad loads";
    }
}

TEST_F(BrisvaneAdsTest, TheBannerShowsFiveSecondsAfterTheSdkIsReadyUnlessNoAds)
{
    // Asked for before the SDK has started, so the request has to be remembered and acted on
    // later.
    Brisvane::ShowBanner();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AdvanceUntil([] { return BrisvaneAds::adsSdkInitialized; }, 5.0));
    const double ready = Clock.Now();
    // The two steps stop 4.8 s and 5.2 s after the SDK is ready, on either side of the five-second
    // delay.
    Advance(4.8);
    EXPECT_EQ(Ads().Banner(BannerUnit), nullptr);
    Advance(0.4);
    const AdMediationStandIn::BannerState* banner = Ads().Banner(BannerUnit);
    ASSERT_NE(banner, nullptr) << "created " << Clock.Now() - ready << " s after ready";
    EXPECT_TRUE(banner->Visible);
    EXPECT_EQ(banner->Position, Platform::BannerPosition::BottomCenter);
    EXPECT_FALSE(banner->Width.has_value()) << "portrait: no width";
    ASSERT_TRUE(banner->BackgroundColor.has_value());
    EXPECT_FLOAT_EQ(banner->BackgroundColor->a, 0.75f);
    EXPECT_NE(Ads().BannerStrip(), nullptr);
    EXPECT_EQ(Count("banner_show"), 1);
    Brisvane::ShowBanner();
    Frame();
    EXPECT_EQ(Count("banner_show"), 1) << "a shown banner is not shown again";

    Brisvane::NoAds();
    EXPECT_FALSE(Ads().Banner(BannerUnit)->Visible);
    EXPECT_EQ(Ads().BannerStrip(), nullptr);
    EXPECT_EQ(Count("banner_hide"), 1);

    // The next run starts with no-ads: no banner is made at all.
    NewRun();
    Brisvane::ShowBanner();
    ASSERT_TRUE(Start());
    // Well past the moment at which the first run had its banner, so its absence is not a matter
    // of checking too early.
    Advance(8.0);
    EXPECT_EQ(Ads().Banner(BannerUnit), nullptr);
    EXPECT_EQ(Count("banner_init"), 0);
}

TEST_F(BrisvaneAdsTest, ARefusedDeferredBannerShowLeavesTheBannerHidden)
{
    Brisvane::ShowBanner();
    ASSERT_TRUE(Start());
    // Switched off while the delayed show is still pending. The banner is then created but its
    // show refused, and the shown flag must stay false.
    BrisvaneRemoteConfig::adsConfig.disable_banner = true;
    Advance(7.0);
    ASSERT_TRUE(BrisvaneAds::bannerInitialized);
    EXPECT_FALSE(BrisvaneAds::bannerShowing);
    EXPECT_FALSE(Ads().Banner(BannerUnit)->Visible);
    // With nothing on screen, a hide must not report an event.
    BrisvaneAds::HideBanner();
    EXPECT_EQ(Count("banner_hide"), 0);
    BrisvaneRemoteConfig::adsConfig.disable_banner = false;
    BrisvaneAds::ShowBanner();
    EXPECT_TRUE(Ads().Banner(BannerUnit)->Visible) << "a later show is not blocked by a false shown flag";
}

TEST_F(BrisvaneAdsTest, CallsBeforeStartUpWaitAndASilentMediationSdkTimesOut)
{
    Ads().GetSettings().Startup = Platform::AdStartupOutcome::NeverAnswers;
    // Shortened so that the wait for the silent SDK ends within the four seconds advanced below.
    BrisvaneAds::mediationStartTimeoutSeconds = 3.0f;
    int closed = 0;
    std::vector<bool> answers;
    EXPECT_FALSE(BrisvaneAds::ShowInterstitial(
        "int_gameplay", [&] { ++closed; }, true));
    BrisvaneAds::ShowRewarded("rew_Revive", [&](bool granted) { answers.push_back(granted); });
    // None of these calls may fail before start-up. The banner calls end with a show, so that is
    // the wish that has to survive the hide before it.
    BrisvaneAds::InitInterstitial();
    BrisvaneAds::InitializeBanner();
    BrisvaneAds::ShowBanner();
    BrisvaneAds::HideBanner();
    BrisvaneAds::ShowBanner();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(answers, std::vector<bool>{false});

    ASSERT_TRUE(Start());
    Advance(1.0);
    EXPECT_EQ(Ads().LoadRequests(Platform::InterstitialAdFormat), 0) << "still waiting for the mediation SDK";
    // Brings the total to 4 s, past the 3 s limit, whereas the check after 1 s was still inside
    // it.
    Advance(3.0);
    EXPECT_GE(Ads().LoadRequests(Platform::InterstitialAdFormat), 1) << "the wait timed out and loads began";
    EXPECT_FALSE(BrisvaneAds::InterstitialReady());

    // The SDK answers late: the retrying loads bring ads, and the banner asked for before start-up shows.
    Ads().CompleteStartup();
    // The cap of 40 s exceeds the longest retry wait of 35 s, so at least one more load is tried
    // after the late answer.
    ASSERT_TRUE(AdvanceUntil([] { return BrisvaneAds::interstitialFetched && BrisvaneAds::rewardedFetched; }, 40.0));
    // The banner pointer is null until the banner is created, so it is tested before Visible is
    // read.
    ASSERT_TRUE(AdvanceUntil([&] { return Ads().Banner(BannerUnit) && Ads().Banner(BannerUnit)->Visible; }, 10.0));
    EXPECT_TRUE(Ads().IsInterstitialReady(InterstitialUnit));
}

TEST_F(BrisvaneAdsTest, ARewardedCloseLateEnoughEndsTheAfterStartPhase)
{
    // after_start 60 and after_rewarded 30: a close at 40 s ends the phase (70 > 60), one at 20 s does not.
    for (auto [closeAt, ends] : {std::pair{20.0, false}, std::pair{40.0, true}})
    {
        NewRun();
        Ads().GetSettings().Rewarded.ShowSeconds = 1.0;
        ASSERT_TRUE(StartAndLoad());
        BrisvaneRemoteConfig::adsConfig.after_start = 60;
        BrisvaneRemoteConfig::adsConfig.after_rewarded = 30;
        // The show lasts one second, so it is opened one second early: for a close at 40 s it
        // starts at 39 s.
        Advance(closeAt - 1.0 - Unscaled());
        BrisvaneAds::ShowRewarded("rew_QuestComplete", nullptr);
        ASSERT_TRUE(AdvanceUntil([] { return !BrisvaneAds::rewardedShowing; }, 5.0));
        // Ending the phase sets the flag in memory and also stores firstInstallation, and the two
        // must agree.
        EXPECT_EQ(BrisvaneAds::_skipStartInterstitialAds, ends) << closeAt;
        EXPECT_EQ(Runtime->Preferences().GetInt("firstInstallation", 0), ends ? 1 : 0) << closeAt;
    }
}

TEST_F(BrisvaneAdsTest, TheBannerGoesToTheTopOnlyForTopAndNarrowsInLandscape)
{
    struct Case
    {
        const char* position;
        Platform::ScreenOrientation orientation;
        Platform::BannerPosition expected;
        bool narrowed;
    };
    // "Top" with a capital goes to the bottom, which shows that the position is matched exactly.
    // The landscape rows cover both directions, so narrowing cannot depend on just one of them.
    const Case cases[] = {
        {"top", Platform::ScreenOrientation::Portrait, Platform::BannerPosition::TopCenter, false},
        {"Top", Platform::ScreenOrientation::LandscapeRight, Platform::BannerPosition::BottomCenter, true},
        {"bottom", Platform::ScreenOrientation::LandscapeLeft, Platform::BannerPosition::BottomCenter, true},
    };
    for (const Case& c : cases)
    {
        NewRun();
        Ads().GetSettings().Orientation = c.orientation;
        Brisvane::ShowBanner();
        ASSERT_TRUE(Start());
        // Setting the position after Start still takes effect because the banner is created later,
        // during the advance below.
        BrisvaneRemoteConfig::adsConfig.banner_position = c.position;
        Advance(7.0);
        const AdMediationStandIn::BannerState* banner = Ads().Banner(BannerUnit);
        ASSERT_NE(banner, nullptr) << c.position;
        EXPECT_EQ(banner->Position, c.expected) << c.position;
        EXPECT_EQ(banner->Width.has_value(), c.narrowed) << c.position;
        // value_or makes this pass when no width is set, so the figure of 320 is really checked in
        // the landscape rows alone.
        EXPECT_FLOAT_EQ(banner->Width.value_or(320.0f), 320.0f) << c.position;
        ASSERT_NE(Ads().BannerStrip(), nullptr);
    }
}

} // namespace
