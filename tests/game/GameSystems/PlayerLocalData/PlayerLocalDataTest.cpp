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
