/*
 * Checks how JSON text becomes settings records, and how tier lists and level-end tokens change
 * the static state of BrisvaneRemoteConfig. The reader tests go through ReadRecord and look only
 * at the record it returns and the captured log. The timing tests write to shared static settings,
 * so their fixture resets them after each test, and a test that needs a fresh start halfway calls
 * Reset itself.
 */
#include "PublisherSDK/BrisvaneAdsConfig.h"
#include "PublisherSDK/BrisvaneGameSettings.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{

// The record is default-constructed before it is read, so a member that the text leaves out shows
// its default in the result. Malformed text makes the parse throw, which fails the test at once.
template <typename T> T ReadRecord(const char* text)
{
    nlohmann::json document = nlohmann::json::parse(text);
    T record;
    // The name given here is the root of the paths in log messages, which is why the tests look
    // for "doc.between_interstitial".
    BrisvaneJsonReader reader(document, "doc");
    record.Read(reader);
    return record;
}

TEST(BrisvaneJsonReaderTest, NamesMatchWithoutCaseAndABadMemberIsSkippedAlone)
{
    Engine::LogCapture log;
    auto config = ReadRecord<BrisvaneAdsConfig>(
        R"({"AFTER_START": 20, "between_interstitial": "soon", "after_rewarded": "50", "after_first_start": 1.5,
            "disable_banner": true, "between_interstitial_array": [10, "x", 30], "unknown": 1})");

    EXPECT_EQ(config.after_start, 20);
    EXPECT_EQ(config.between_interstitial, 35) << "not a number: the default stays";
    EXPECT_EQ(config.after_rewarded, 50) << "a number in a text converts";
    EXPECT_EQ(config.after_first_start, 0) << "no fraction fits an integer";
    EXPECT_TRUE(config.disable_banner);
    // Only the element that is not a number is dropped: 10, "x", 30 gives 10, 30. The logged index
    // 1 is the element's place in the source array.
    EXPECT_EQ(config.between_interstitial_array, (std::vector<int32_t>{10, 30}));
    EXPECT_TRUE(log.Contains("[BrisvaneRemoteConfig] Could not convert the member doc.between_interstitial"));
    EXPECT_TRUE(log.Contains("doc.between_interstitial_array[1]"));
    EXPECT_FALSE(log.Contains("soon")) << "values are never logged";
}

TEST(BrisvaneJsonReaderTest, NullMakesTextsAndListsNone)
{
    // Three situations are kept apart: an explicit null empties the optional, a value fills it,
    // and an absent member such as facebook_id keeps a default that is present but empty.
    auto settings =
        ReadRecord<BrisvaneGameSettings>(R"({"adjust_id": null, "adjust_iap_tokens": null, "ga_key": "k"})");
    EXPECT_FALSE(settings.adjust_id.has_value());
    EXPECT_FALSE(settings.adjust_iap_tokens.has_value());
    EXPECT_EQ(settings.ga_key, std::optional<std::string>("k"));
    EXPECT_EQ(settings.facebook_id, std::optional<std::string>("")) << "absent keeps the default";
    EXPECT_EQ(settings.firebase_level_end, -1);
}

class BrisvaneAdsTimingTest : public ::testing::Test
{
protected:
    void TearDown() override { BrisvaneRemoteConfig::Reset(); }
    static std::optional<AdsAdditionalSettings> Tiers(const char* text)
    {
        return ReadRecord<AdsAdditionalSettings>(text);
    }
};

TEST_F(BrisvaneAdsTimingTest, CountryAndCampaignTiersOverrideThePacing)
{
    auto tiers = Tiers(R"({
        "countries": [{"id": "c1", "countries": ["germany"], "after_start": 11},
                      {"id": "c2", "countries": ["GERMANY"], "after_start": 22, "after_rewarded": 23},
                      {"countries": ["france"], "between_interstitial": 5}],
        "campaigns": [{"id": "k1", "campaigns": ["spring"], "between_interstitial": 44}]})");

    // Both c1 and c2 match "GerMany" because case is ignored. Had c2 been applied as well,
    // after_start would be 22 and after_rewarded 23; 45 is the default that c1 leaves alone.
    BrisvaneRemoteConfig::UpdateCountryTimeSettings(tiers, "GerMany");
    EXPECT_EQ(BrisvaneRemoteConfig::adsConfig.after_start, 11) << "the first matching tier only";
    EXPECT_EQ(BrisvaneRemoteConfig::adsConfig.after_rewarded, 45);
    EXPECT_EQ(BrisvaneRemoteConfig::statusOfAdsTimeConfig, "c1");

    // Set by hand to show that flags and numbers behave differently: the campaign tier names
    // neither disable_banner nor after_start, yet it writes the flag as false and leaves the
    // number at 11.
    BrisvaneRemoteConfig::adsConfig.disable_banner = true;
    // A campaign matches when the tier's text occurs inside it in any case, so "spring" is found
    // in "Big_SPRING_sale".
    BrisvaneRemoteConfig::UpdateCampaignTimeSettings(tiers, "Big_SPRING_sale");
    EXPECT_EQ(BrisvaneRemoteConfig::adsConfig.after_start, 11) << "the campaign tier leaves what it does not set";
    EXPECT_EQ(BrisvaneRemoteConfig::adsConfig.between_interstitial, 44);
    EXPECT_FALSE(BrisvaneRemoteConfig::adsConfig.disable_banner) << "its flags apply even when false";
    EXPECT_EQ(BrisvaneRemoteConfig::statusOfAdsTimeConfig, "k1");

    BrisvaneRemoteConfig::Reset();
    BrisvaneRemoteConfig::UpdateCountryTimeSettings(tiers, "France");
    EXPECT_EQ(BrisvaneRemoteConfig::statusOfAdsTimeConfig, "country") << "a tier without an id";
    BrisvaneRemoteConfig::Reset();
    // Neither call finds a tier, since no listed country is empty and "winter" does not contain
    // "spring", so the status stays as Reset left it.
    BrisvaneRemoteConfig::UpdateCountryTimeSettings(tiers, "");
    BrisvaneRemoteConfig::UpdateCampaignTimeSettings(tiers, "winter");
    EXPECT_EQ(BrisvaneRemoteConfig::statusOfAdsTimeConfig, "default");
}

TEST_F(BrisvaneAdsTimingTest, LevelEndTokensNeedANumberAColonAndAToken)
{
    // Spaces and a sign around the number are accepted, and the token may be empty, as "+7:"
    // shows. Entries with no number, no colon or a second colon are dropped without stopping those
    // after them.
    BrisvaneRemoteConfig::gameSettings.adjust_level_end_tokens =
        std::vector<std::string>{"3:abc", " -2 :neg", "x:bad", "4:a:b", "nocolon", "+7:"};

    BrisvaneRemoteConfig::ParseLevelEndTokens();

    std::vector<std::pair<int32_t, std::string>> parsed;
    for (const AdjustLevelEndTokens& token : BrisvaneRemoteConfig::GetParsedTokens())
        parsed.emplace_back(token.endLevel, token.endToken);
    EXPECT_EQ(parsed, (std::vector<std::pair<int32_t, std::string>>{{3, "abc"}, {-2, "neg"}, {7, ""}}));
}

} // namespace
