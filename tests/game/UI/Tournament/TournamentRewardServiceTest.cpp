/*
 * Checks how a tournament reward is worked out and then paid. ParseReward turns a payload of type,
 * money and skin count into unclaimed skins and an amount of money and leaves the player as it
 * was; Claim takes such a reward, puts it on the player, saves and raises the events. The first
 * test runs a table of payloads through ParseReward, the second hands Claim rewards built by hand.
 */
#include "UI/Tournament/TournamentRewardService.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Server/Payloads/RewardPayload.h"
#include "game/Weapons/ItemSkinService/ItemSkinTestWorld.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Plain strings in the reward's own order, so a comparison checks the order of the skins too.
std::vector<std::string> Ids(const TournamentReward& reward)
{
    std::vector<std::string> ids;
    for (const ItemSkinId& id : reward.SkinIds)
        ids.push_back(id.Id);
    return ids;
}

class TournamentRewardServiceTest : public ::testing::Test
{
protected:
    // World and Hub are declared before Rewards, which is constructed from them, and so are
    // destroyed after it.
    ItemSkinTestSupport::ItemSkinTestWorld World;
    GameplayEventSystem Hub;
    TournamentRewardService Rewards;

    void SetUp() override { Rewards.Construct(World.Skins, World.Player, &Hub); }
};

TEST_F(TournamentRewardServiceTest, ARewardIsPaidInUnclaimedSkinsAndMoneyAsItsTypeSays)
{
    // The reward order holds three skins: PistolCamo, rust, PistolGold.
    struct Case
    {
        const char* Name;
        std::optional<std::string> Type;
        int64_t Money;
        int64_t Skins;
        std::vector<std::string> Claimed;
        std::vector<std::string> Granted;
        int32_t Paid;
    };
    // 2 to the power of 40 has only zeros in its low 32 bits, so a plain cut to 32 bits would pay
    // 0. In the last row huge times huge would overflow 64 bits as well.
    const int64_t huge = int64_t{1} << 40;
    // Each skin that cannot be found is paid once in money, except for SkinOnly. SkinOrMoney with
    // 300 and 2 skins pays 300 when one is found and 600 when none is; SkinAndMoney pays its 200
    // in any case, so one skin short makes 400.
    const Case cases[] = {
        {"money only", "MoneyOnly", 500, 0, {}, {}, 500},
        {"skin or money, both found", "SkinOrMoney", 300, 2, {}, {"PistolCamo", "rust"}, 0},
        {"skin or money, one found", "SkinOrMoney", 300, 2, {"PistolCamo", "rust"}, {"PistolGold"}, 300},
        {"skin or money, none left", "SkinOrMoney", 300, 2, {"PistolCamo", "rust", "PistolGold"}, {}, 600},
        {"skin and money, found", "SkinAndMoney", 200, 1, {}, {"PistolCamo"}, 200},
        {"skin and money, none left", "SkinAndMoney", 200, 1, {"PistolCamo", "rust", "PistolGold"}, {}, 400},
        {"skin only, short", "SkinOnly", 100, 3, {"PistolCamo", "rust"}, {"PistolGold"}, 0},
        {"an unknown type is skin or money", "Gems", 50, 1, {"PistolCamo", "rust", "PistolGold"}, {}, 50},
        {"no type is skin or money", std::nullopt, 50, 1, {}, {"PistolCamo"}, 0},
        // A skin count of zero or less asks for no skin at all, and pays nothing negative.
        {"no skins asked", "SkinOrMoney", 100, 0, {}, {}, 0},
        {"negative skins", "SkinAndMoney", 100, -4, {}, {}, 100},
        {"negative money", "MoneyOnly", -5, 0, {}, {}, 0},
        // 64-bit amounts stop at what the 32-bit money holds instead of wrapping.
        {"huge money", "MoneyOnly", huge, 0, {}, {}, std::numeric_limits<int32_t>::max()},
        {"huge shortfall",
         "SkinOrMoney",
         huge,
         huge,
         {"PistolCamo", "rust", "PistolGold"},
         {},
         std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases)
    {
        // All rows share one player, so the claims of the row before have to go first.
        World.Player.Data().ClaimedItemSkins.clear();
        for (const std::string& skin : c.Claimed)
            World.Player.ClaimItemSkin(skin);
        const RewardPayload payload(c.Type, c.Money, c.Skins);
        TournamentReward reward = Rewards.ParseReward(payload);
        EXPECT_EQ(Ids(reward), c.Granted) << c.Name;
        EXPECT_EQ(reward.MoneyAmount, c.Paid) << c.Name;
        // Had the first call claimed its skins, this second one would find others or none.
        EXPECT_EQ(Ids(Rewards.ParseReward(payload)), c.Granted) << c.Name << ": parsing claims nothing";
    }
}

TEST_F(TournamentRewardServiceTest, AClaimWearsTheSkinsInOrderAddsTheMoneyAndSavesItAtOnce)
{
    World.Player.Data().Money = 1000;
    int hubMoney = 0, claimed = 0;
    Engine::ScopedConnection money = Hub.OnMoneyChange.Subscribe([&] { ++hubMoney; });
    Engine::ScopedConnection granted = Rewards.OnRewardClaimed.Subscribe([&](const TournamentReward&) { ++claimed; });
    TournamentReward reward;
    reward.SkinIds = {ItemSkinId("PistolGold"), ItemSkinId("PistolCamo")};
    reward.MoneyAmount = 100;
    Rewards.Claim(&reward);

    EXPECT_EQ(World.Player.Data().Money, 1100);
    EXPECT_EQ(hubMoney, 1) << "the HUD's counter follows the hub";
    EXPECT_EQ(claimed, 1);
    nlohmann::json stored = World.Stored();
    EXPECT_EQ(stored["Money"], 1100) << "saved with the claim, not at the next save";
    ItemSkinId worn;
    ASSERT_TRUE(World.Skins.TryGetItemSkinId(ItemId("Pistol"), worn));
    EXPECT_EQ(worn.Id, "PistolCamo") << "the second skin of one weapon is the one worn";
    EXPECT_TRUE(World.Skins.Claimed(ItemSkinId("PistolGold")));

    // Money near the top stops there.
    World.Player.Data().Money = std::numeric_limits<int32_t>::max() - 5;
    // The balance is 5 below the 32-bit limit of 2147483647, so adding 100 would overflow.
    TournamentReward more;
    more.MoneyAmount = 100;
    Rewards.Claim(&more);
    EXPECT_EQ(World.Player.Data().Money, std::numeric_limits<int32_t>::max());

    // The count stays at 2, one for each of the two claims above.
    Rewards.Claim(nullptr);
    EXPECT_EQ(claimed, 2) << "an absent reward raises nothing";
}

} // namespace
