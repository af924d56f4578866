#include "PublisherSDK/BrisvaneAttribution.h"
#include "SdkTestSupport.h"

namespace
{

class BrisvaneAttributionTest : public SdkTestSupport::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Settings.configServerHost = "127.0.0.1:9"; // the packaged configuration, which names an app token
    }
    Platform::AttributionSdkStandIn& Sdk() { return Platform::AttributionSdkStandIn::Ensure(*Runtime); }
    // Time passes only through frames, at 60 to the second: 4.5 gives 270 frames. The cast drops a
    // fraction of a frame.
    void RunSeconds(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
            Frame();
    }
    long Count(const std::string& name) const
    {
        auto names = Plugin->EventNames();
        return std::count(names.begin(), names.end(), name);
    }
    std::string SourceOf(const std::string& eventName) const
    {
        for (const auto& event : Plugin->Events())
            if (event.Name == eventName)
                return nlohmann::json::parse(event.Json).at("source").get<std::string>();
        return "<none>";
    }
};

TEST_F(BrisvaneAttributionTest, ANewSourceIsStoredAndSentOnceFiveSecondsAfterStartUp)
{
    // With no cost amount in the record, the conversion data must still hold the member, as 0.0.
    Sdk().Attribution->CostAmount.reset();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Sdk().IsStarted());
    EXPECT_EQ(Sdk().Config().AppToken, "desktopattrtoken");
    EXPECT_EQ(Sdk().Config().ExternalDeviceId, BrisvaneManager::deviceId.value());
    EXPECT_EQ(Sdk().GlobalCallbackParameters().at("app_version"), SdkTestSupport::AppVersion);
    EXPECT_EQ(ContextOf("attribution_start"), "desktopattrtoken");
    // The checks at 4.5 and 5.5 seconds bracket the five second delay, leaving half a second of
    // room on both sides.
    RunSeconds(4.5);
    EXPECT_EQ(Count("conversion_data"), 0);
    RunSeconds(1.0);
    ASSERT_EQ(Count("conversion_data"), 1);
    EXPECT_EQ(SourceOf("conversion_data"), "") << "the record still carries the old source";
    nlohmann::json raw = nlohmann::json::parse(ContextOf("conversion_data"));
    EXPECT_EQ(raw["network"], "Organic");
    EXPECT_EQ(raw["costAmount"], 0.0);
    EXPECT_EQ(raw["adid"], "desktop-attribution-adid");
    EXPECT_EQ(raw.size(), 13u);
    Frame();
    EXPECT_EQ(BrisvaneManager::source, "Organic");
    EXPECT_EQ(Runtime->Preferences().GetString("brisvane_source"), "Organic");
    BrisvaneManager::SendEvent("later", "", true);
    EXPECT_EQ(SourceOf("later"), "Organic");

    // The new run keeps the preferences, so "Organic" is already stored when the same network is
    // reported and no second event is due.
    NewRun();
    ASSERT_TRUE(Start());
    RunSeconds(6.0);
    EXPECT_EQ(Count("conversion_data"), 0) << "the stored source equals the network";
}

TEST_F(BrisvaneAttributionTest, TheInstallReferrerChoosesTheSourceWhenItCanBeRead)
{
    struct Case
    {
        const char* Referrer;
        const char* Source;
        const char* Campaign;
    };
    // A readable referrer replaces both values: the second case has no campaign group name, so its
    // campaign is empty and not "spring". The platform "unknown" becomes "fb_unknown", while
    // "instagram" passes unchanged.
    const Case cases[] = {
        {R"({"fb_install_referrer_publisher_platform":"unknown","fb_install_referrer_campaign_group_name":"cg",)"
         R"("fb_install_referrer_adgroup_name":"ag"})",
         "fb_unknown", "cg"},
        {R"({"fb_install_referrer_publisher_platform":"instagram"})", "instagram", ""},
        {"{not json", "Paid", "spring"}, // the attribution's own values, and the rest goes on
    };
    for (const Case& c : cases)
    {
        NewRun(true);
        Platform::AttributionRecord record;
        record.Network = "Paid";
        record.Campaign = "spring";
        record.Creative = "banner";
        record.FbInstallReferrer = c.Referrer;
        Sdk().Attribution = record;
        ASSERT_TRUE(Start());
        RunSeconds(5.5);
        EXPECT_EQ(BrisvaneManager::source, c.Source) << c.Referrer;
        EXPECT_EQ(BrisvaneManager::campaign, c.Campaign) << c.Referrer;
        EXPECT_EQ(Count("conversion_data"), 1) << c.Referrer;
        // The referrer is forwarded as the raw string, even when it could not be parsed.
        EXPECT_EQ(nlohmann::json::parse(ContextOf("conversion_data"))["fbInstallReferrer"], c.Referrer);
    }
}

} // namespace

namespace
{

TEST_F(BrisvaneAttributionTest, ConversionDataFromAnotherProviderSetsTheSourceAndCampaign)
{
    struct Case
    {
        const char* Dictionary;
        const char* Source;
        const char* Campaign;
    };
    // media_source wins over af_status, which serves only when the former is absent. With neither,
    // the source stays empty, and a numeric campaign is stored as its text, 7 as "7".
    const Case cases[] = {
        {R"({"media_source":"net","af_status":"Organic","campaign":"c1"})", "net", "c1"},
        {R"({"af_status":"Organic"})", "Organic", ""},
        {R"({"campaign":7})", "", "7"},
    };
    for (const Case& c : cases)
    {
        NewRun(true);
        ASSERT_TRUE(Start());
        EXPECT_TRUE(BrisvaneManager::CheckSource());
        // Emptied so that the source stored below can come only from the dictionary.
        BrisvaneManager::source.clear();
        BrisvaneManager::SendConversionData(nlohmann::json::parse(c.Dictionary), c.Dictionary);
        Frame();
        EXPECT_EQ(ContextOf("conversion_data"), c.Dictionary);
        EXPECT_EQ(Runtime->Preferences().GetString("brisvane_source"), c.Source) << c.Dictionary;
        EXPECT_EQ(Runtime->Preferences().GetString("brisvane_campaign"), c.Campaign) << c.Dictionary;
    }
}

} // namespace
