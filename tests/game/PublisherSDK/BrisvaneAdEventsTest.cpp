#include "SdkTestSupport.h"

#include "PublisherSDK/BrisvaneAdEvents.h"
#include "PublisherSDK/BrisvanePlatformManager.h"

#include "engine/core/Log.h"

#include <clocale>
#include <locale>

namespace
{

class BrisvaneAdEventsTest : public SdkTestSupport::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        ASSERT_TRUE(Start());
    }
};

TEST_F(BrisvaneAdEventsTest, TheRevenueBlockOfTenCarriesOverARestart)
{
    for (int i = 0; i < 7; ++i)
        BrisvaneAdEvents::LogAggregatedAdRevenue(0.25);
    EXPECT_TRUE(Plugin->CustomLogEvents().empty());

    NewRun();
    ASSERT_TRUE(Start());
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 7);
    EXPECT_DOUBLE_EQ(BrisvaneAdEvents::_sumAdsRewarded, 1.75);
    for (int i = 0; i < 3; ++i)
        BrisvaneAdEvents::LogAggregatedAdRevenue(0.5);

    auto events = Plugin->CustomLogEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, "AdsShown10");
    nlohmann::json bundle = nlohmann::json::parse(events[0].Bundle);
    ASSERT_EQ(bundle.size(), 1u);
    EXPECT_EQ(bundle[0].at("key"), "RevenueAdsShown10");
    EXPECT_EQ(bundle[0].at("put"), "putDouble");
    EXPECT_DOUBLE_EQ(bundle[0].at("value").get<double>(), 3.25);
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 0);
    EXPECT_EQ(Runtime->Preferences().GetInt(BrisvaneAdEvents::RevenueCountKey, -1), 0);
    EXPECT_EQ(Runtime->Preferences().GetString(BrisvaneAdEvents::RevenueSumKey), "0");
}

TEST_F(BrisvaneAdEventsTest, AnUnreadableStoredSumCountsAsZeroAndKeepsTheCount)
{
    Runtime->Preferences().SetString(BrisvaneAdEvents::RevenueSumKey, "1,75");
    Runtime->Preferences().SetInt(BrisvaneAdEvents::RevenueCountKey, 4);
    Engine::LogCapture quiet;
    BrisvaneAdEvents::LoadRevenueData();
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 4);
    EXPECT_EQ(BrisvaneAdEvents::_sumAdsRewarded, 0.0);
}

TEST_F(BrisvaneAdEventsTest, WatchedCountersFollowThePlacementName)
{
    struct Case
    {
        const char* Placement;
        const char* Counter;
    };
    const Case cases[] = {
        {"ReWaRdEd_revive", BrisvaneAdEvents::WatchedRewardedCounter},
        {"interstitial_rewarded", BrisvaneAdEvents::WatchedRewardedCounter},
        {"Interstitial_menu", BrisvaneAdEvents::WatchedInterstitialCounter},
        {"int_gameplay", BrisvaneAdEvents::WatchedInterstitialCounter},
        {"banner", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        BrisvaneAdEvents::watchedAdsCounter = -1;
        const int32_t rewardedBefore = Runtime->Preferences().GetInt(BrisvaneAdEvents::WatchedRewardedCounter, 0);
        const int32_t interstitialBefore =
            Runtime->Preferences().GetInt(BrisvaneAdEvents::WatchedInterstitialCounter, 0);
        EXPECT_EQ(BrisvaneAdEvents::CountWatchedAds(std::string(c.Placement)), c.Counter != nullptr) << c.Placement;
        const int32_t rewardedAfter = Runtime->Preferences().GetInt(BrisvaneAdEvents::WatchedRewardedCounter, 0);
        const int32_t interstitialAfter =
            Runtime->Preferences().GetInt(BrisvaneAdEvents::WatchedInterstitialCounter, 0);
        if (c.Counter == nullptr)
        {
            EXPECT_EQ(BrisvaneAdEvents::watchedAdsCounter, -1) << c.Placement;
            EXPECT_EQ(rewardedAfter + interstitialAfter, rewardedBefore + interstitialBefore) << c.Placement;
            continue;
        }
        const bool rewarded = std::string(c.Counter) == BrisvaneAdEvents::WatchedRewardedCounter;
        EXPECT_EQ(rewardedAfter, rewardedBefore + (rewarded ? 1 : 0)) << c.Placement;
        EXPECT_EQ(interstitialAfter, interstitialBefore + (rewarded ? 0 : 1)) << c.Placement;
        EXPECT_EQ(BrisvaneAdEvents::watchedAdsCounter, rewarded ? rewardedAfter : interstitialAfter);
    }
    EXPECT_FALSE(BrisvaneAdEvents::CountWatchedAds(std::nullopt));
}

// A culture that writes a decimal comma and groups thousands.
struct CommaDecimals : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(BrisvaneAdEventsTest, TheCpmIsWrittenWithAPointWhateverTheLocale)
{
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(BrisvaneAdEvents::RevenueCpm(0.0125), "1250");
    EXPECT_EQ(BrisvaneAdEvents::RevenueCpm(0.000123), "12.3");
    EXPECT_EQ(BrisvaneAdEvents::RevenueCpm(0.0), "0");
    std::locale::global(previous);
    if (german != nullptr)
        std::setlocale(LC_NUMERIC, "C");
}

TEST_F(BrisvaneAdEventsTest, TheAnalyticsBundleSkipsMissingAndUnsupportedValues)
{
    BrisvanePlatformManager::AnalyticsCustomLogEvent("mixed", {{"text", std::string("a")},
                                                               {"count", int32_t{3}},
                                                               {"list", std::vector<std::string>{"x"}},
                                                               {"missing", std::monostate{}},
                                                               {"flag", true},
                                                               {"big", int64_t{1} << 40}});
    nlohmann::json bundle = nlohmann::json::parse(Plugin->CustomLogEvents().back().Bundle);
    ASSERT_EQ(bundle.size(), 4u);
    EXPECT_EQ(bundle[0].at("put"), "putString");
    EXPECT_EQ(bundle[1].at("put"), "putInt");
    EXPECT_EQ(bundle[2].at("put"), "putBoolean");
    EXPECT_EQ(bundle[3].at("put"), "putLong");
    EXPECT_EQ(bundle[3].at("value").get<int64_t>(), int64_t{1} << 40);
}

} // namespace
