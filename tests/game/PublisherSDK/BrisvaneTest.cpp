#include "SdkTestSupport.h"

#include "PublisherSDK/BrisvaneAds.h"

namespace
{

class BrisvaneTest : public SdkTestSupport::SdkFixture
{
protected:
    long Count(const std::string& name) const
    {
        // The local list gives both iterators the same container, whatever EventNames returns.
        auto names = Plugin->EventNames();
        return std::count(names.begin(), names.end(), name);
    }
    // Returns the first event of that name, so a test interested in a later one has to clear the
    // events first. With no match the result is a null JSON value, on which at() throws.
    nlohmann::json Record(const std::string& name) const
    {
        for (const auto& event : Plugin->Events())
            if (event.Name == name)
                return nlohmann::json::parse(event.Json);
        return {};
    }
};

TEST_F(BrisvaneTest, BeforeInitTheFacadeAnswersItsInitialValues)
{
    EXPECT_FALSE(Brisvane::initialized);
    EXPECT_FALSE(Brisvane::noAds());
    EXPECT_FALSE(Brisvane::debug());
    EXPECT_FALSE(Brisvane::appVersion().has_value());
    EXPECT_EQ(Brisvane::remoteConfig(), nullptr);
    EXPECT_EQ(Brisvane::info.gameId(), "");
    EXPECT_FALSE(Brisvane::info.deviceId().has_value());
    EXPECT_FALSE(Brisvane::info.sessionId().has_value());
    EXPECT_FALSE(Brisvane::info.country().has_value());
    EXPECT_EQ(Brisvane::NimbrelHost(), "");
    // Nothing to send through yet: events are dropped, not queued, and nothing breaks.
    EXPECT_FALSE(Brisvane::SendEvent("custom", "x"));
    // Neither call has a result to check; the test passes if both return normally without a
    // started SDK.
    Brisvane::LevelStart(1, "town");
    Brisvane::LogException("early", "at Start");
}

TEST_F(BrisvaneTest, AfterInitTheInfoReadsTheManagersStateAndTheDeviceIdStaysAcrossRuns)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Brisvane::info.gameId(), SdkTestSupport::GameId);
    std::optional<std::string> deviceId = Brisvane::info.deviceId();
    ASSERT_TRUE(deviceId.has_value());
    EXPECT_FALSE(deviceId->empty());
    // The id is stored in the preferences, which is how the second run below comes to the same
    // value.
    EXPECT_EQ(*deviceId, Runtime->Preferences().GetString("brisvane_deviceId"));
    EXPECT_EQ(Brisvane::info.gameVersion(), Brisvane::appVersion());
    EXPECT_EQ(Brisvane::info.buildVersionCode(), std::optional<std::string>("1"));
    EXPECT_TRUE(Brisvane::info.sessionId().has_value());
    // The address is compared, not the content: the facade hands out the game's own record, not a
    // copy.
    EXPECT_EQ(Brisvane::remoteConfig(), &BrisvaneConfig::remoteConfig);

    int32_t before = Brisvane::info.eventSeq();
    Brisvane::SendEvent("custom", "x");
    EXPECT_NE(Brisvane::info.eventSeq(), before) << "asked anew on every read";

    NewRun();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Brisvane::info.deviceId(), deviceId);
}

TEST_F(BrisvaneTest, TheCustomEventSwitchStopsOnlyTheCustomEvents)
{
    ASSERT_TRUE(Start());
    BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom = true;
    // Start-up has already sent events, so the list is emptied to count just what the calls below
    // send.
    Plugin->ClearEvents();
    // Both overloads are tried, since each has to respect the switch.
    EXPECT_FALSE(Brisvane::SendEvent("custom", "x"));
    EXPECT_FALSE(Brisvane::SendEvent("custom", 2, 3, "x"));
    Brisvane::LevelStart(4, "town");
    Brisvane::SoftIncome(5, 10, "shop");
    EXPECT_EQ(Count("custom"), 0);
    EXPECT_EQ(Count("level_start"), 1);
    EXPECT_EQ(Count("soft_income"), 1);

    BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom = false;
    EXPECT_TRUE(Brisvane::SendEvent("custom", 2, 3, "x"));
    EXPECT_EQ(Record("custom").at("level"), 2) << "the call's level, no preference read";
    EXPECT_EQ(Record("custom").at("stage"), 3);
}

TEST_F(BrisvaneTest, NoAdsBeforeStartUpChangesTheFlagAtOnceAndSendsItsEventAfterStartUp)
{
    // Even before Init: the purchase is not lost to the stored "no" that Init reads.
    Runtime->Preferences().SetInt("brisvane_noads", 0);
    Brisvane::NoAds();
    EXPECT_TRUE(Brisvane::noAds());

    // Init is called directly because the test looks at the flag between Init and the end of
    // start-up. The stored 0 must not overwrite the purchase, and Init leaves 1 in the
    // preferences.
    Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);
    EXPECT_TRUE(Brisvane::noAds());
    EXPECT_EQ(Runtime->Preferences().GetInt("brisvane_noads", 0), 1);
    // The purchase came before there was anything to send through, so its event is held back and
    // goes out once, when start-up is done.
    ASSERT_TRUE(RunUntil([this] { return Count("enable_noads") > 0; }));
    EXPECT_EQ(Count("enable_noads"), 1);
    EXPECT_EQ(Record("enable_noads").at("context"), "");

    Brisvane::DisableNoAds();
    EXPECT_FALSE(Brisvane::noAds());
    // The default here is 1, the opposite of what is expected, so a missing key would fail the
    // check instead of passing it.
    EXPECT_EQ(Runtime->Preferences().GetInt("brisvane_noads", 1), 0);
    Frame();
    EXPECT_EQ(Count("disable_noads"), 1);

    Brisvane::NoAds();
    NewRun();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Brisvane::noAds()) << "no-ads survives a restart";
}

TEST_F(BrisvaneTest, ShowBannerSendsBannerStartOnceStartedUp)
{
    // The request made before start-up is kept and gives one event; the later call gives the
    // second.
    Brisvane::ShowBanner();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Count("banner_start"), 1);
    Brisvane::ShowBanner();
    Frame();
    EXPECT_EQ(Count("banner_start"), 2);
}

TEST_F(BrisvaneTest, TheRewardedButtonReportsItsPlacementAsPlacementAndContext)
{
    ASSERT_TRUE(Start());
    // RewardedButtonActive takes no level, so the record's level comes from this preference.
    // Custom events with an explicit level don't read it.
    Runtime->Preferences().SetInt("brisvane_level", 7);
    Brisvane::RewardedButtonActive("shop");
    // Right after Start no rewarded ad is ready, so the button reports rew_nofill; with one loaded
    // it reports rew_pre.
    nlohmann::json record = Record("rew_nofill");
    ASSERT_FALSE(record.is_null());
    EXPECT_EQ(record.at("placement"), "shop");
    EXPECT_EQ(record.at("context"), "shop");
    EXPECT_EQ(record.at("level"), 7);
    EXPECT_EQ(record.at("batch_mode"), true);
}

TEST_F(BrisvaneTest, NoAdsRefusesInterstitialsButNotRewardedAds)
{
    ASSERT_TRUE(Start());
    // Waiting for both ads to load first means that the refusals below come from no-ads and not
    // from a lack of ads.
    ASSERT_TRUE(RunUntil([] { return BrisvaneAds::InterstitialReady() && Brisvane::RewardedAvailable("shop"); }));
    Brisvane::NoAds();
    Plugin->ClearEvents();

    // The answer starts as true so that the false below must come from the call. The callback runs
    // even on refusal, so a game that waits for it to continue isn't left hanging.
    int called = 0;
    bool answer = true;
    answer = Brisvane::ShowInterstitial(
        "int_gameplay", [&] { ++called; }, true);
    EXPECT_FALSE(answer);
    EXPECT_EQ(called, 1) << "once, before the answer";
    EXPECT_FALSE(Brisvane::ShowInterstitial("int_gameplay", nullptr, true));
    EXPECT_FALSE(Brisvane::ShowInterstitial("int_gameplay", true));
    EXPECT_FALSE(Brisvane::InterstitialAvailable("int_gameplay")) << "although one is loaded";
    EXPECT_FALSE(Brisvane::isInterstitialShowing());
    EXPECT_EQ(Count("int_start"), 0);

    EXPECT_TRUE(Brisvane::RewardedAvailable("shop"));
    Brisvane::RewardedButtonActive("shop");
    EXPECT_EQ(Count("rew_pre"), 1);
    // An empty optional means the callback hasn't run yet, which a plain bool could not tell from
    // a refused reward. The lambda refers to this local, so the test waits for the callback before
    // it ends.
    std::optional<bool> rewarded;
    Brisvane::ShowRewarded("shop", [&](bool granted) { rewarded = granted; });
    EXPECT_TRUE(Brisvane::isRewardedShowing());
    ASSERT_TRUE(RunUntil([&] { return rewarded.has_value(); }));
    EXPECT_TRUE(*rewarded);
}

} // namespace
