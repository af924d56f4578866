#include "GameSystems/PlayerLocalData/PlayerLocalData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace
{
// Unlike a first start in every field, so a read that stopped part-way would show in any of them.
PlayerLocalData PlayedRecord()
{
    PlayerLocalData data;
    data.Money = 4321;
    data.UnlockedWeapons = {3, 7};
    data.CompletedQuests = {"bridge"};
    data.PurchasedInApps = {"noads"};
    data.GrantedMoneyPacks = {"pack.small"};
    data.ActiveItemSkins = {{"gun", "gold"}};
    data.ClaimedItemSkins = {"gold"};
    data.SelectedSkin = SkinType::Gold;
    data.SpinIndex = 5;
    data.AvatarIndex = 2;
    data.HighScore = 900;
    data.SoundEnabled = false;
    data.RateUsShown = true;
    data.NoAdsPurchased = true;
    data.GrandNoAdsPurchased = true;
    data.Language = 4;
    return data;
}
} // namespace

TEST(PlayerLocalDataTest, IntegerFieldsRefuseFractionsAndValuesOutsideTheirRange)
{
    PlayerLocalData read = nlohmann::json::parse(R"({"Money": 2147483647, "UnlockedWeapons": [3, 1, 7.0],
                                                     "HighScore": -2147483648, "Language": 2})")
                               .get<PlayerLocalData>();
    EXPECT_EQ(read.Money, 2147483647);
    EXPECT_EQ(read.UnlockedWeapons, (std::set<int32_t>{1, 3, 7}));
    EXPECT_EQ(read.HighScore, -2147483648);

    struct Case
    {
        const char* Json;
        const char* Expected;
    };
    const Case cases[] = {
        {R"({"UnlockedWeapons": [1.6e128]})", "UnlockedWeapons[0]: 1.6e+128 is outside -2147483648..2147483647"},
        {R"({"UnlockedWeapons": [4, 2.5]})", "UnlockedWeapons[1]: expected a whole number, got 2.5"},
        {R"({"UnlockedWeapons": ["4"]})", "UnlockedWeapons[0]: expected a whole number, got string"},
        {R"({"UnlockedWeapons": 4})", "UnlockedWeapons is not a list"},
        {R"({"Money": 3000000000})", "Money: 3000000000 is outside"},
        {R"({"Money": 18446744073709551615})", "Money: 18446744073709551615 is outside"},
        {R"({"SpinIndex": 1e30})", "SpinIndex: 1e+30 is outside"},
        {R"({"SelectedSkin": 12.5})", "SelectedSkin: expected a whole number, got 12.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Json);
        PlayerLocalData data;
        data.Money = 77;
        try
        {
            from_json(nlohmann::json::parse(c.Json), data);
            ADD_FAILURE() << "expected the record to be refused";
        }
        catch (const nlohmann::json::exception& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
        EXPECT_EQ(data.Money, 77) << "a refused record changes nothing";
    }
}

TEST(PlayerLocalDataTest, AFailedReadLeavesTheRecordAsItWas)
{
    // Each record reads its first fields fine and fails at a later one.
    const std::pair<const char*, const char*> cases[] = {
        {"not an object", R"([1, 2])"},
        {"money with a fraction", R"({"Money": 12.5})"},
        {"a weapon that is not a number", R"({"Money": 1, "UnlockedWeapons": [1, "two"]})"},
        {"skins as a list", R"({"Money": 1, "UnlockedWeapons": [9], "ActiveItemSkins": ["gun"]})"},
        {"a high score past 32 bits", R"({"Money": 1, "SpinIndex": 8, "HighScore": 3000000000})"},
        {"the last field of the wrong kind", R"({"Money": 1, "SoundEnabled": true, "Language": "en"})"},
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE(name);
        PlayerLocalData data = PlayedRecord();
        const nlohmann::json before = data;
        EXPECT_THROW(nlohmann::json::parse(text).get_to(data), nlohmann::json::exception);
        EXPECT_EQ(nlohmann::json(data), before);
    }
}
