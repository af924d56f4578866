#include "SdkTestSupport.h"

#include "PublisherSDK/BrisvaneAdEvents.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvanePlatformManager.h"

#include "platform/admediation/AdMediationStandIn.h"
#include "platform/attribution/AttributionSdkStandIn.h"

#include "engine/core/Log.h"

#include <clocale>
#include <locale>

namespace
{

class BrisvaneAdEventsTest : public SdkTestSupport::SdkFixture
{
protected:
    // Start-up may record events of its own, so the list is cleared once Start has succeeded.
    // Tests can then index the first record of a name and count on it being theirs.
    void SetUp() override
    {
        SdkFixture::SetUp();
        ASSERT_TRUE(Start());
        Plugin->ClearEvents();
    }
    // Builds an ad whose fields can be told apart in the output. The quotes inside the network
    // name would break any context assembled without JSON escaping, and the latency of 412 is read
    // back later as the text "412".
    static Platform::AdInfo Ad(const std::string& placement, double revenue)
    {
        Platform::AdInfo ad;
        ad.AdUnitIdentifier = "unit-1";
        ad.AdFormat = Platform::InterstitialAdFormat;
        ad.NetworkName = "Net \"Quoted\"";
        ad.NetworkPlacement = "np-7";
        ad.Placement = placement;
        ad.CreativeIdentifier = "cr-9";
        ad.Revenue = revenue;
        ad.WaterfallInfo.Name = "default";
        ad.WaterfallInfo.LatencyMillis = 412;
        return ad;
    }
    // Parses the payload of each event with this name, in the order recorded. A malformed payload
    // makes parse throw, which fails the test, so well-formedness is checked here too.
    std::vector<nlohmann::json> Records(const std::string& name) const
    {
        std::vector<nlohmann::json> records;
        for (const auto& event : Plugin->Events())
            if (event.Name == name)
                records.push_back(nlohmann::json::parse(event.Json));
        return records;
    }
    std::vector<std::string> Names() const { return Plugin->EventNames(); }
    // Uses ordered_json because the default nlohmann::json object sorts its keys, which would hide
    // the order in which the members were written.
    static std::vector<std::string> Keys(const std::string& objectText)
    {
        std::vector<std::string> keys;
        const nlohmann::ordered_json object = nlohmann::ordered_json::parse(objectText);
        for (const auto& item : object.items())
            keys.push_back(item.key());
        return keys;
    }
};

TEST_F(BrisvaneAdEventsTest, TheRevenueBlockOfTenCarriesOverARestart)
{
    // Quarters and halves are exact in binary: 7 x 0.25 = 1.75 before the restart, plus 3 x 0.5 =
    // 1.5 after it, gives 3.25 without rounding. Seven impressions are below the block size of
    // ten, so nothing may be sent yet.
    for (int i = 0; i < 7; ++i)
        BrisvaneAdEvents::LogAggregatedAdRevenue(0.25);
    EXPECT_TRUE(Plugin->CustomLogEvents().empty());

    NewRun();
    ASSERT_TRUE(Start());
    // The count and sum must both survive the restart. If one were lost, the block would close at
    // the wrong impression or report too little revenue.
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 7);
    EXPECT_DOUBLE_EQ(BrisvaneAdEvents::_sumAdsRewarded, 1.75);
    for (int i = 0; i < 3; ++i)
        BrisvaneAdEvents::LogAggregatedAdRevenue(0.5);

    auto events = Plugin->CustomLogEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, "AdsShown10");
    nlohmann::json bundle = nlohmann::json::parse(events[0].Bundle);
    // The bundle is an array of entries, each naming its key, its value and the typed put call to
    // use for it.
    ASSERT_EQ(bundle.size(), 1u);
    EXPECT_EQ(bundle[0].at("key"), "RevenueAdsShown10");
    EXPECT_EQ(bundle[0].at("put"), "putDouble");
    EXPECT_DOUBLE_EQ(bundle[0].at("value").get<double>(), 3.25);
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 0);
    // The default of -1 separates a stored zero from a missing key. The reset has to reach the
    // preferences as well as the static counter, or the next run would load the finished block
    // again.
    EXPECT_EQ(Runtime->Preferences().GetInt(BrisvaneAdEvents::RevenueCountKey, -1), 0);
    EXPECT_EQ(Runtime->Preferences().GetString(BrisvaneAdEvents::RevenueSumKey), "0");
}

TEST_F(BrisvaneAdEventsTest, AnUnreadableStoredSumCountsAsZeroAndKeepsTheCount)
{
    // A decimal comma is not readable as a number here. The sum must become 0 rather than a
    // partial 1, while the count of 4 is stored under its own key and is kept.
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
    // The rows fix the matching rules: letter case is ignored, a name holding both words counts as
    // rewarded, and the short "int_" form counts as interstitial. A banner or an empty name
    // matches neither.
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
        // No real count is negative, so -1 still standing after the call shows that an unmatched
        // placement left the field untouched.
        BrisvaneAdEvents::watchedAdsCounter = -1;
        // Counters accumulate from row to row, so each row compares against the values read just
        // before its call instead of fixed totals.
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
        // Wrapping one side in std::string compares the key text; comparing two char pointers
        // would compare addresses.
        const bool rewarded = std::string(c.Counter) == BrisvaneAdEvents::WatchedRewardedCounter;
        EXPECT_EQ(rewardedAfter, rewardedBefore + (rewarded ? 1 : 0)) << c.Placement;
        EXPECT_EQ(interstitialAfter, interstitialBefore + (rewarded ? 0 : 1)) << c.Placement;
        // The static field holds the new total of whichever counter was raised, not a total of
        // both.
        EXPECT_EQ(BrisvaneAdEvents::watchedAdsCounter, rewarded ? rewardedAfter : interstitialAfter);
    }
    // An absent placement is a separate case from the empty string in the table and must also be
    // refused without a count.
    EXPECT_FALSE(BrisvaneAdEvents::CountWatchedAds(std::nullopt));
}

// A culture that writes a decimal comma and groups thousands.
struct CommaDecimals : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The grouping string holds group sizes as character values, so "\3" means three digits per
    // group. With it active, a locale-aware stream would write 1250 as "1.250".
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(BrisvaneAdEventsTest, TheCpmIsWrittenWithAPointWhateverTheLocale)
{
    // The locale object takes over the facet and deletes it, so there is no delete here. Both the
    // C++ global locale and the C locale are changed, since stream output follows one and
    // printf-style output the other.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Returns null where this locale is not installed; the test then still covers the C++ side.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The expected figures are revenue times 100000: 0.0125 gives 1250 and 0.000123 gives 12.3,
    // with no trailing zeros. EXPECT rather than ASSERT lets a failure still reach the lines that
    // restore the locale.
    EXPECT_EQ(BrisvaneAdEvents::RevenueCpm(0.0125), "1250");
    EXPECT_EQ(BrisvaneAdEvents::RevenueCpm(0.000123), "12.3");
    EXPECT_EQ(BrisvaneAdEvents::RevenueCpm(0.0), "0");
    std::locale::global(previous);
    if (german != nullptr)
        std::setlocale(LC_NUMERIC, "C");
}

TEST_F(BrisvaneAdEventsTest, TheAnalyticsBundleSkipsMissingAndUnsupportedValues)
{
    // Six values go in and four come out: the string list has no matching put call and the
    // monostate stands for a missing value. The survivors keep their order, so "flag" moves up to
    // index 2. The last value needs more than 32 bits, which would expose a narrowing to int.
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

TEST_F(BrisvaneAdEventsTest, APaidInterstitialSendsItsEventWithAWellFormedContext)
{
    BrisvaneAdEvents::OnInterstitialAdRevenuePaidEvent(Ad("int_gameplay", 0.0125), "int_gameplay");
    std::vector<nlohmann::json> paid = Records("int_paid");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].at("placement"), "int_gameplay");
    EXPECT_EQ(paid[0].at("ad_network"), "Net \"Quoted\"");
    EXPECT_EQ(paid[0].at("network_placement_id"), "np-7");
    EXPECT_DOUBLE_EQ(paid[0].at("revenue").get<double>(), 0.0125);
    EXPECT_EQ(paid[0].at("batch_mode"), false);
    // The context is JSON text stored inside a JSON string, so it takes a second parse to reach
    // its members.
    std::string contextText = paid[0].at("context");
    EXPECT_EQ(Keys(contextText),
              (std::vector<std::string>{"placement", "network", "ad_unit_identifier", "network_placement",
                                        "creative_identifier", "ad_info_placement", "revenue_cpm"}));
    nlohmann::json context = nlohmann::json::parse(contextText);
    EXPECT_EQ(context.at("network"), "Net \"Quoted\"");
    EXPECT_EQ(context.at("revenue_cpm"), "1250");

    auto revenues = Plugin->AdRevenues();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].AdType, Platform::InterstitialAdFormat);
    EXPECT_FALSE(revenues[0].Banner);
    const auto& attribution = Platform::AttributionSdkStandIn::Ensure(*Runtime).TrackedAdRevenues();
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].Source, "applovin_max_sdk");
    EXPECT_EQ(attribution[0].Currency, "USD");
    // The impressions count carries the watched counter just raised, which is 1 for the first
    // interstitial in this run.
    EXPECT_EQ(attribution[0].AdImpressionsCount, std::optional<int32_t>(1)) << "an int_ placement is counted";
}

TEST_F(BrisvaneAdEventsTest, AShownInterstitialsRevenueIsReportedUnderItsPlacement)
{
    // Unlike the test above, which calls the handler directly, this one goes through a real show,
    // so it also covers the placement being carried from the show call to the paid callback.
    Platform::AdMediationStandIn::Ensure(*Runtime).GetSettings().Interstitial.Revenue = 0.0125;
    ASSERT_TRUE(RunUntil([] { return BrisvaneAds::InterstitialReady(); }));
    bool closed = false;
    ASSERT_TRUE(Brisvane::ShowInterstitial(
        "int_gameplay", [&] { closed = true; }, true));
    ASSERT_TRUE(RunUntil([&] { return closed; }));
    std::vector<nlohmann::json> paid = Records("int_paid");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].at("placement"), "int_gameplay");
    nlohmann::json context = nlohmann::json::parse(paid[0].at("context").get<std::string>());
    EXPECT_EQ(context.at("placement"), "int_gameplay");
    EXPECT_EQ(context.at("revenue_cpm"), "1250");
    EXPECT_EQ(Runtime->Preferences().GetInt(BrisvaneAdEvents::WatchedInterstitialCounter, 0), 1);
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 1);
}

TEST_F(BrisvaneAdEventsTest, TenFullScreenImpressionsMakeOneBlockAndBannersNeverCount)
{
    // Five rounds of two full-screen ads make exactly ten impressions worth 5 x (0.01 + 0.02) =
    // 0.15. Counted banners would close the block early and add 0.5 each.
    for (int i = 0; i < 5; ++i)
    {
        BrisvaneAdEvents::OnInterstitialAdRevenuePaidEvent(Ad("int_gameplay", 0.01), "int_gameplay");
        BrisvaneAdEvents::OnRewardedAdRevenuePaidEvent(Ad("rewarded_revive", 0.02), "rewarded_revive");
        BrisvaneAdEvents::OnBannerAdRevenuePaidEvent(Ad("banner", 0.5));
    }
    auto blocks = Plugin->CustomLogEvents();
    ASSERT_EQ(blocks.size(), 1u);
    // 0.01 and 0.02 are not exact in binary, so the sum is compared with a tolerance.
    EXPECT_NEAR(nlohmann::json::parse(blocks[0].Bundle)[0].at("value").get<double>(), 0.15, 1e-9);
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 0);
    EXPECT_EQ(Runtime->Preferences().GetInt(BrisvaneAdEvents::WatchedRewardedCounter, 0), 5);

    std::vector<std::string> names = Names();
    auto shown = std::find(names.begin(), names.end(), "banner_shown");
    auto paid = std::find(names.begin(), names.end(), "banner_paid");
    ASSERT_NE(shown, names.end());
    EXPECT_EQ(paid, shown + 1) << "banner_shown precedes banner_paid";
    nlohmann::json bannerPaid = Records("banner_paid")[0];
    EXPECT_EQ(bannerPaid.at("placement"), "banner");
    EXPECT_EQ(nlohmann::json::parse(bannerPaid.at("context").get<std::string>()).at("placement"), "banner");
    EXPECT_EQ(Records("banner_shown")[0].at("context"), "");
    EXPECT_EQ(Records("banner_shown")[0].at("batch_mode"), true);
    const auto& attribution = Platform::AttributionSdkStandIn::Ensure(*Runtime).TrackedAdRevenues();
    // The banner comes last in each round, so the last tracked revenue belongs to a banner.
    EXPECT_FALSE(attribution.back().AdImpressionsCount.has_value()) << "a banner raises no counter";
}

TEST_F(BrisvaneAdEventsTest, WithAnalyticsAdEventsOffOnlyTheEventAndAttributionGo)
{
    BrisvaneRemoteConfig::gameInternalSettings.firebase_ads_events_enabled = false;
    // Ten impressions would fill a block if they were counted. The empty log together with a
    // counter of 0 shows that they were never added, not that a block was sent and reset.
    for (int i = 0; i < 10; ++i)
        BrisvaneAdEvents::OnRewardedAdRevenuePaidEvent(Ad("rewarded_x", 0.01), "rewarded_x");
    EXPECT_EQ(Records("rew_paid").size(), 10u);
    EXPECT_EQ(Platform::AttributionSdkStandIn::Ensure(*Runtime).TrackedAdRevenues().size(), 10u);
    EXPECT_TRUE(Plugin->AdRevenues().empty());
    EXPECT_TRUE(Plugin->CustomLogEvents().empty());
    EXPECT_EQ(BrisvaneAdEvents::_counterForAdsRevenue, 0);
}

TEST_F(BrisvaneAdEventsTest, LoadedReviewClosedAndErrorContextsHoldTheirMembersInOrder)
{
    Platform::AdInfo ad = Ad("", 0.002);
    EXPECT_EQ(
        Keys(BrisvaneAdEvents::LoadedContext(ad)),
        (std::vector<std::string>{"waterfall_info_name", "waterfall_info_latency", "network", "ad_unit_identifier",
                                  "network_placement", "creative_identifier", "ad_info_placement", "revenue_cpm"}));
    std::vector<std::string> review = Keys(BrisvaneAdEvents::ReviewContext(ad, "rv-1"));
    ASSERT_EQ(review.size(), 9u);
    EXPECT_EQ(review[6], "ad_review_creative_id");
    EXPECT_EQ(nlohmann::json::parse(BrisvaneAdEvents::LoadedContext(ad)).at("waterfall_info_latency"), "412");

    struct Case
    {
        double Seconds;
        const char* Duration;
    };
    // The halves show rounding to the even neighbour: 2.5 gives "2" and 3.5 gives "4". Rounding
    // halves up would give "3" for the first, and truncating would give "3" for the second.
    for (Case c : {Case{2.5, "2"}, Case{3.5, "4"}, Case{2.4, "2"}, Case{0.0, "0"}})
    {
        nlohmann::json closed = nlohmann::json::parse(BrisvaneAdEvents::ClosedContext("int_x", ad, c.Seconds));
        EXPECT_EQ(closed.at("duration"), c.Duration) << c.Seconds;
    }

    Platform::AdErrorInfo error;
    error.Code = Platform::AdErrorCode::NoFill;
    error.Message = "No \"fill\"";
    error.WaterfallInfo.Name = "wf";
    error.WaterfallInfo.LatencyMillis = 90;
    nlohmann::json serialized = nlohmann::json::parse(BrisvaneAdEvents::SerializeErrorData(error));
    EXPECT_EQ(serialized.at("error_info"), error.ToString());
    EXPECT_EQ(serialized.at("waterfall_info_latency"), 90) << "a number here";
    // The same latency is a number in the serialized error but text in the failure context, so the
    // two formats cannot share one writer unchanged.
    nlohmann::json failure = nlohmann::json::parse(BrisvaneAdEvents::RewardedFailureContext(error));
    EXPECT_EQ(failure.at("waterfall_info_latency"), "90");
}

TEST_F(BrisvaneAdEventsTest, WaterfallAndNetworkListsAreWrittenInTheSdksOrder)
{
    Platform::AdWaterfallInfo empty;
    EXPECT_EQ(BrisvaneAdEvents::WaterfallList(empty), "[]");

    Platform::AdInfo ad = Ad("", 0.0);
    // One response without an error, one with a named code and one whose code has no enumerator,
    // to cover the three ways the error_code field is filled.
    Platform::AdNetworkResponse loaded{"NetA", Platform::AdLoadState::AdLoaded, 120, std::nullopt};
    Platform::AdNetworkResponse failed{"NetB", Platform::AdLoadState::FailedToLoad, 80,
                                       Platform::AdNetworkResponseError{Platform::AdErrorCode::NoFill, "none"}};
    Platform::AdNetworkResponse odd{"NetC", Platform::AdLoadState::FailedToLoad, 5,
                                    Platform::AdNetworkResponseError{static_cast<Platform::AdErrorCode>(-1009), "x"}};
    ad.WaterfallInfo.NetworkResponses = {loaded, failed, odd};
    BrisvaneAdEvents::SendWaterfallInfo("waterfall_info_int_loaded", ad);
    nlohmann::json list =
        nlohmann::json::parse(Records("waterfall_info_int_loaded")[0].at("context").get<std::string>());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].at("ad_load_state"), "AdLoaded");
    // With no error present the member stays, holding an empty string, so each entry keeps the
    // same set of keys.
    EXPECT_EQ(list[0].at("error_code"), "");
    EXPECT_EQ(list[0].at("latency"), "120");
    EXPECT_EQ(list[1].at("error_code"), "NoFill");
    EXPECT_EQ(list[1].at("error_message"), "none");
    EXPECT_EQ(list[2].at("error_code"), "-1009") << "a code without a name is its number";

    // NetA is listed twice. The later versions win, but the entry keeps its first position, so two
    // networks remain with NetA ahead of NetB.
    std::string networks =
        BrisvaneAdEvents::NetworkInfo({{"NetA", "1.0", "2.0"}, {"NetB", "3.0", "4.0"}, {"NetA", "1.1", "2.1"}});
    nlohmann::ordered_json info = nlohmann::ordered_json::parse(networks).at("network_info");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info.begin().key(), "NetA") << "replaced in place";
    EXPECT_EQ(info.at("NetA").at("AdapterVersion"), "1.1");
    EXPECT_EQ(info.at("NetB").at("SdkVersion"), "4.0");
}

} // namespace
