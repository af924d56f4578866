#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/StringExtensions.h"
#include "SdkTestSupport.h"

#include "platform/android/AndroidBridge.h"

namespace
{

class BrisvanePlatformManagerTest : public SdkTestSupport::SdkFixture
{
protected:
    // The base set-up comes first because it prepares Settings, and the host must be replaced
    // before Start reads it. A failed ASSERT here makes GoogleTest skip the test body, so the
    // tests can rely on a started SDK.
    void SetUp() override
    {
        SdkFixture::SetUp();
        Settings.configServerHost = "127.0.0.1:9";
        ASSERT_TRUE(Start());
    }
    // Fixes the arguments the tests don't vary: 3 comes back as the record's level and the closing
    // true as its batch_mode. The result is SendEvent's own answer, false for a dropped event.
    bool Send(const std::optional<std::string>& name, const std::optional<std::string>& context = "c",
              double revenue = 0.0)
    {
        return BrisvanePlatformManager::SendEvent(name, 3, 4, context, "", "place", "net", "np1", revenue, true);
    }
    // Parses into ordered_json because plain json would sort the members by name and hide the
    // order they were sent in. At least one event must have been recorded, since back() on an
    // empty list is undefined.
    nlohmann::ordered_json LastRecord() const { return nlohmann::ordered_json::parse(Plugin->Events().back().Json); }
};

TEST_F(BrisvanePlatformManagerTest, TheDropRulesKeepEventsFromThePlugin)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Arrange;
        std::optional<std::string> EventName;
    };
    const Case cases[] = {
        {"before start-up finished", [] { BrisvaneManager::initialized = false; }, "e"},
        {"no name", [] {}, std::nullopt},
        {"empty name", [] {}, ""},
        {"all events off", [] { BrisvaneRemoteConfig::gameInternalSettings.events_disable_all = true; }, "e"},
        {"fraud", [] { BrisvaneManager::blockFraudEvents = true; }, "e"},
    };
    for (const Case& c : cases)
    {
        // The count is taken after the rule is set and compared afterwards, so events already
        // recorded during start-up don't matter.
        c.Arrange();
        size_t before = Plugin->Events().size();
        EXPECT_FALSE(Send(c.EventName)) << c.Name;
        EXPECT_EQ(Plugin->Events().size(), before) << c.Name;
        // All three switches are restored after each row; otherwise the "no name" row would be
        // dropped by the cleared initialized flag and prove nothing about names.
        BrisvaneManager::initialized = true;
        BrisvaneRemoteConfig::gameInternalSettings.events_disable_all = false;
        BrisvaneManager::blockFraudEvents = false;
    }
    // With every switch restored the same call succeeds, which shows that the rows above failed
    // because of their rules.
    EXPECT_TRUE(Send("e"));
}

// Under the fraud block, app_start and app_store each have their own single pass: the second
// app_start is refused, yet app_store still gets through once. A passed event has the block noted
// after its context, so "v" arrives as "v; Fraud: All events blocked!".
TEST_F(BrisvanePlatformManagerTest, TheFraudRuleLetsTheFirstStartEventsOfAnInstallationThrough)
{
    BrisvaneManager::blockFraudEvents = true;
    EXPECT_TRUE(Send("app_start", "v"));
    EXPECT_EQ(LastRecord()["context"], "v; Fraud: All events blocked!");
    EXPECT_FALSE(Send("app_start", "v"));
    EXPECT_TRUE(Send("app_store", "s"));
    EXPECT_FALSE(Send("app_store", "s"));
}

TEST_F(BrisvanePlatformManagerTest, TheRecordCarriesAll25MembersInOrder)
{
    ASSERT_TRUE(Send("e", std::nullopt, -1.0));
    nlohmann::ordered_json record = LastRecord();
    std::vector<std::string> names;
    for (auto it = record.begin(); it != record.end(); ++it)
        names.push_back(it.key());
    // Comparing whole vectors checks names, count and order at once, so a member that is added,
    // dropped or moved fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"level",
                                               "stage",
                                               "context",
                                               "app_ver",
                                               "device",
                                               "device_id",
                                               "device_idfa",
                                               "device_os",
                                               "source",
                                               "campaign",
                                               "creative",
                                               "tracker",
                                               "external_device_id",
                                               "source_app_id",
                                               "placement",
                                               "ad_network",
                                               "network_placement_id",
                                               "init_app_ver",
                                               "init_ts",
                                               "bundle_id",
                                               "sdk_version",
                                               "play_time",
                                               "revenue",
                                               "install_store",
                                               "batch_mode"}));
    EXPECT_EQ(record["level"], 3);
    EXPECT_EQ(record["context"], "") << "no context is the empty text";
    EXPECT_EQ(record["revenue"], 0.0) << "-1 is sent as 0";
    EXPECT_EQ(record["source"], "") << "unset texts are empty strings, not null";
    EXPECT_EQ(record["device_id"], BrisvaneManager::deviceId.value());
    EXPECT_EQ(record["sdk_version"], "17062026");
    EXPECT_EQ(record["bundle_id"], "com.birdtown.game");
    EXPECT_EQ(record["batch_mode"], true);

    // Quotes and a line break must be escaped when the record is written, or it would not parse
    // back to the same text. 0.5 has an exact binary form, so comparing with plain equality is
    // sound.
    ASSERT_TRUE(Send("e", "say \"hi\"\n", 0.5));
    EXPECT_EQ(LastRecord()["context"], "say \"hi\"\n");
    EXPECT_EQ(LastRecord()["revenue"], 0.5);
}

TEST_F(BrisvanePlatformManagerTest, LongContextsAreCutInUtf16Units)
{
    const std::string suffix = " [Max context length 10000 chars reached]";
    std::string accented;
    for (int i = 0; i < 10001; ++i)
        accented += "\xC3\xA9"; // one unit, two bytes
    // 5000 characters of two units each make exactly 10000 units, although they take 20000 bytes;
    // a limit counted in bytes would cut this text.
    std::string emoji;
    for (int i = 0; i < 5000; ++i)
        emoji += "\xF0\x9F\x90\xA6"; // two units, four bytes

    struct Case
    {
        const char* Name;
        std::optional<std::string> Context;
        std::string Expected;
    };
    // The suffix is added after the full 10000 units and doesn't count towards them. For the
    // accented text, 10001 units are cut to 10000, which is the first 20000 bytes. One more emoji
    // gives 10002 units, and the cut falls between two pairs.
    const Case cases[] = {
        {"none", std::nullopt, ""},
        {"exactly the limit", std::string(10000, 'a'), std::string(10000, 'a')},
        {"one over", std::string(10001, 'a'), std::string(10000, 'a') + suffix},
        {"two-byte characters", accented, accented.substr(0, 20000) + suffix},
        {"pairs at the limit", emoji, emoji},
        {"a pair over the limit", emoji + "\xF0\x9F\x90\xA6", emoji + suffix},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrisvanePlatformManager::TruncateContextIfNeeded(c.Context, 10000), c.Expected) << c.Name;
}

TEST_F(BrisvanePlatformManagerTest, SignatureHashesGetColonsBetweenPairs)
{
    // An odd length leaves a single digit in the last group, and no colon follows the final group.
    const std::pair<const char*, const char*> cases[] = {{"abcdef", "ab:cd:ef"}, {"abc", "ab:c"}, {"", ""}, {"a", "a"}};
    for (const auto& [hex, expected] : cases)
        EXPECT_EQ(StringExtensions::AddColons(hex), expected) << hex;
}

TEST_F(BrisvanePlatformManagerTest, TheRatePromptFallsBackToTheStorePage)
{
    auto& bridge = *Runtime->GetSubsystem<Platform::AndroidBridge>();
    BrisvanePlatformManager::showRatePopup();
    EXPECT_EQ(bridge.CallCount(Platform::PublisherPluginStandIn::MainClass, "showRatePopup"), 1u);

    BrisvaneRemoteConfig::gameInternalSettings.native_rate_us = false;
    BrisvanePlatformManager::showRatePopup();
    // The count stays at one, so the second call did not reach the plugin. The whole list of
    // opened addresses is compared next, which also shows that the first call opened no store
    // page.
    EXPECT_EQ(bridge.CallCount(Platform::PublisherPluginStandIn::MainClass, "showRatePopup"), 1u);
    EXPECT_EQ(bridge.OpenedUrls(),
              std::vector<std::string>{Settings.storeWebAddress + "/store/apps/details?id=com.birdtown.game"});
}

} // namespace
