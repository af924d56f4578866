/*
 * Sends game points through the SDK and checks on the plugin's side which arrive and with what
 * context.
 */
#include "../PublisherSDK/SdkTestSupport.h"

namespace
{

class GamePointAnalyticsTest : public SdkTestSupport::SdkFixture
{
protected:
    size_t GamePoints() const
    {
        auto names = Plugin->EventNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), GamePointAnalytics::EVENT_NAME));
    }
};

TEST_F(GamePointAnalyticsTest, APointCountsAsSentOnlyOnceTheSdkTookIt)
{
    // An address on the local machine, so the test relies on no outside server.
    Settings.configServerHost = "127.0.0.1:9";
    EXPECT_FALSE(GamePointAnalytics::Send("MainMenu")) << "the SDK is not ready";
    EXPECT_FALSE(GamePointAnalytics::WasSent("MainMenu"));

    ASSERT_TRUE(Start());
    BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom = true;
    // A refused send must not mark the point as sent, or the retry with the same id below would be
    // dropped.
    EXPECT_FALSE(GamePointAnalytics::Send("MainMenu"));
    EXPECT_EQ(GamePoints(), 0u);

    BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom = false;
    EXPECT_TRUE(GamePointAnalytics::Send("MainMenu"));
    // The id is now marked, so a second send returns false and the count stays at one.
    EXPECT_FALSE(GamePointAnalytics::Send("MainMenu"));
    EXPECT_EQ(GamePoints(), 1u);
    EXPECT_EQ(ContextOf("GamePoint"), R"({"PointID":"MainMenu"})");
}

TEST_F(GamePointAnalyticsTest, ThePointIdIsWrittenAsJsonText)
{
    Settings.configServerHost = "127.0.0.1:9";
    ASSERT_TRUE(Start());

    ASSERT_TRUE(GamePointAnalytics::Send("Quote\"And\\Slash"));

    nlohmann::json context = nlohmann::json::parse(ContextOf("GamePoint"));
    // Parsing the context back must return the quote and the backslash unchanged, which works only
    // if both were escaped.
    EXPECT_EQ(context.at("PointID"), "Quote\"And\\Slash");
}

} // namespace
