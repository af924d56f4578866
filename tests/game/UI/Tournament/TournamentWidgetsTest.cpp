/*
 * Checks the small display parts of the tournament: the countdown text, the style of a rank, the
 * percent in a reward letter, the row of reward slots and the tier badge. The first three are
 * plain calls that need no scene. The other two run on a fixture that writes scene JSON,
 * instantiates it and reads back which children are active and what their texts say, so the
 * references between objects are exercised too. Build has to run before Container, Badge or Slots,
 * which all reach into Roots.
 */
#include "UI/Tournament/TournamentWidgets.h"
#include "UI/Tournament/TournamentRankStyleRecord.h"
#include "UI/Tournament/TournamentRewardCanvas.h"
#include "UI/Tournament/Utils.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

constexpr int64_t CountdownSecond = Utils::TicksPerSecond;

TEST(TournamentUtilsTest, TheCountdownShowsDaysFromADayOnAndSecondsBelow)
{
    // Spans are built up from the tick count of one second, so the table holds whatever the size
    // of a tick.
    const int64_t Second = CountdownSecond, minute = 60 * Second, hour = 60 * minute, day = 24 * hour;
    // From exactly 24 hours on the seconds give way to days. Parts of a second are cut off towards
    // zero: 7.9 seconds show as 07 and minus half a second as 00. The sign does not count among
    // the two digits, so minus 3 seconds is -03, where a plain fmt width of 2 would give -3.
    const std::pair<int64_t, const char*> cases[] = {
        {day + 2 * hour + 3 * minute, "01d:02h:03m"},
        {123 * day + 4 * hour + 5 * minute, "123d:04h:05m"},
        {5 * hour + 6 * minute + 7 * Second + 9 * Second / 10, "05h:06m:07s"},
        {23 * hour + 59 * minute + 59 * Second, "23h:59m:59s"},
        {23 * hour + 59 * minute + 59 * Second + 999 * Second / 1000, "23h:59m:59s"},
        {day, "01d:00h:00m"},
        {-3 * Second, "00h:00m:-03s"},
        {-Second / 2, "00h:00m:00s"},
        {0, "00h:00m:00s"},
    };
    for (const auto& [ticks, shown] : cases)
        EXPECT_EQ(Utils::FormatTime(ticks), shown) << ticks;
}

TEST(TournamentRankStyleTest, APlaceTakesTheFirstRangeHoldingItElseTheDefault)
{
    TournamentRankStyleRecord record;
    record.defaultStyle.Color = Engine::Color(0.5f, 0.5f, 0.5f);
    // x is the upper end of the range and y the lower, both included: (3, 2) covers ranks 2 and 3.
    // The red value tells which entry was found, with 0.5 for the default.
    auto add = [&](int x, int y, float red)
    {
        TournamentRankStyleRecord::Entry entry;
        entry.x = x;
        entry.y = y;
        entry.style.Color = Engine::Color(red, 0.0f, 0.0f);
        record.styleMap.push_back(entry);
    };
    add(1, 1, 0.1f);
    add(3, 2, 0.2f);
    add(10, 4, 0.3f);
    add(4, 10, 0.9f); // upper bound first: covers nothing
    add(5, 5, 0.8f);  // overlaps (10, 4), which was added first
    // Rank 5 lies in both (10, 4) and (5, 5) and takes 0.3 from the one added first. Ranks 0 and
    // 11 lie in no range. The last rank is looked up by its low 32 bits, which are 2, and so gets
    // 0.2.
    const std::pair<int64_t, float> cases[] = {{1, 0.1f},  {2, 0.2f}, {3, 0.2f},
                                               {4, 0.3f},  {5, 0.3f}, {10, 0.3f},
                                               {11, 0.5f}, {0, 0.5f}, {(int64_t{1} << 32) + 2, 0.2f}};
    for (const auto& [rank, red] : cases)
        EXPECT_FLOAT_EQ(record.GetStyle(rank).Color.r, red) << rank;
}

TEST(TournamentRewardLetterTest, TheTierPercentIsTheLettersTopElseTheFirstNumberOfItsMessage)
{
    // A top of 0 counts as not given and sends the search to the message.
    auto letter = [](int64_t top, std::optional<std::string> message)
    {
        MailNotificationPayload payload;
        payload.Content.top = top;
        payload.Content.message = std::move(message);
        return payload;
    };
    EXPECT_EQ(TournamentRewardCanvas::LetterPercent(letter(7, "top 25")), 7);
    EXPECT_EQ(TournamentRewardCanvas::LetterPercent(letter(0, "You reached the top 25 percent!")), 25);
    EXPECT_EQ(TournamentRewardCanvas::LetterPercent(letter(0, "Week 3: top 25")), 3) << "a number, not 325";
    EXPECT_EQ(TournamentRewardCanvas::LetterPercent(letter(0, "no digits")), -1);
    EXPECT_EQ(TournamentRewardCanvas::LetterPercent(letter(0, std::nullopt)), -1);
    // The number is too large for 32 bits and counts as no number, with the same -1 as a message
    // without digits.
    EXPECT_EQ(TournamentRewardCanvas::LetterPercent(letter(0, "99999999999999")), -1);
}

// A badge of three tiers and a row of `slots` reward icons, from scene data as the game loads them.
class TournamentWidgetsTest : public TestSupport::RuntimeFixture
{
protected:
    // In the order of the document's objects: the reward container is at 0, the badge at 1.
    std::vector<Engine::GameObject*> Roots;

    // Takes four ids in a row: the icon's own, then Skin, Money and Locked at 1, 2 and 3 above it.
    // Only Money gets a Text, and moneyAmount refers to that one.
    static nlohmann::json Icon(int id)
    {
        nlohmann::json panels = nlohmann::json::array();
        for (int k = 1; k <= 3; ++k)
            panels.push_back({{"id", id + k}, {"name", k == 1 ? "Skin" : k == 2 ? "Money" : "Locked"}});
        panels[1]["components"] = {{{"type", "Text"}}};
        return {{"id", id},
                {"name", fmt::format("Icon{}", id)},
                {"children", panels},
                {"components",
                 {{{"type", "TournamentRewardIcon"},
                   {"skinPanel", {{"ref", id + 1}}},
                   {"moneyPanel", {{"ref", id + 2}}},
                   {"moneyAmount", {{"ref", id + 2}, {"component", "Text"}}},
                   {"lockedPanel", {{"ref", id + 3}}}}}}};
    }
    // Ids must be unique in the document. The roots take 1 and 2, the badges 20 to 22 and the
    // icons steps of ten from 100, which leaves room for the three panels of each: slot 1 is 110
    // with panels 111 to 113.
    void Build(int slots, bool hideLocked = false)
    {
        nlohmann::json icons = nlohmann::json::array(), refs = nlohmann::json::array();
        for (int i = 0; i < slots; ++i)
        {
            icons.push_back(Icon(100 + i * 10));
            refs.push_back({{"ref", 100 + i * 10}, {"component", "TournamentRewardIcon"}});
        }
        nlohmann::json tiers = nlohmann::json::array(), badges = nlohmann::json::array();
        const nlohmann::json colours[] = {{1.0, 0.0, 0.0, 1.0}, {0.0, 1.0, 0.502, 1.0}, {1.0, 1.0, 1.0, 1.0}};
        for (int k = 0; k < 3; ++k)
        {
            // Each badge carries its own Text, so Badge and PercentText refer to the same object.
            badges.push_back(
                {{"id", 20 + k}, {"name", fmt::format("Badge{}", k)}, {"components", {{{"type", "Text"}}}}});
            tiers.push_back({{"Color", colours[k]},
                             {"PercentText", {{"ref", 20 + k}, {"component", "Text"}}},
                             {"Badge", {{"ref", 20 + k}}}});
        }
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "Container"},
                                      {"children", icons},
                                      {"components",
                                       {{{"type", "TournamentRewardContainer"},
                                         {"hideLockedRewards", hideLocked},
                                         {"tournamentRewardIcons", refs}}}}},
                                     {{"id", 2},
                                      {"name", "Badge"},
                                      {"children", badges},
                                      {"components", {{{"type", "TournamentTierBadge"}, {"tierSettings", tiers}}}}}}}};
        // The batch is closed with the roots that Instantiate returns, so Roots has to be filled
        // before EndBatch.
        Runtime.Behaviours().BeginBatch();
        Roots = Engine::SceneSerializer::Instantiate(document, "widgets.json", PersistentScene(), nullptr,
                                                     Runtime.Assets());
        Runtime.Behaviours().EndBatch(Roots);
    }
    TournamentRewardContainer& Container() { return *Roots[0]->GetComponent<TournamentRewardContainer>(); }
    TournamentTierBadge& Badge() { return *Roots[1]->GetComponent<TournamentTierBadge>(); }
    // What each slot shows: "skin", "money", "locked" or "hidden".
    std::vector<std::string> Slots()
    {
        std::vector<std::string> shown;
        for (int i = 0; i < Roots[0]->GetTransform().ChildCount(); ++i)
        {
            // A slot that is switched off counts as hidden whatever its panels say. "locked" is
            // what remains when neither Skin nor Money is on; the Locked panel itself is not read.
            Engine::Transform& slot = *Roots[0]->GetTransform().GetChild(i);
            if (!slot.GetGameObject().ActiveSelf())
                shown.push_back("hidden");
            else if (slot.Find("Skin")->GetGameObject().ActiveSelf())
                shown.push_back("skin");
            else if (slot.Find("Money")->GetGameObject().ActiveSelf())
                shown.push_back(fmt::format(
                    "money:{}", slot.Find("Money")->GetGameObject().GetComponent<Engine::Text>()->GetText()));
            else
                shown.push_back("locked");
        }
        return shown;
    }
};

TEST_F(TournamentWidgetsTest, ARewardFillsItsSlotsSkinsFirstThenMoneyAndNeverPastTheLast)
{
    Build(5);
    TournamentReward reward;
    reward.SkinIds = {ItemSkinId("a"), ItemSkinId("b")};
    reward.MoneyAmount = 1500;
    Container().Setup(reward);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"skin", "skin", "money:+1500<sprite=0>", "locked", "locked"}));

    // The same container is filled again without a new Build, so each Setup also has to clear what
    // the last one showed: slot 0 goes from skin to money and then to locked.
    TournamentReward money;
    money.MoneyAmount = 500;
    Container().Setup(money);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"money:+500<sprite=0>", "locked", "locked", "locked", "locked"}));
    Container().Setup(TournamentReward{});
    EXPECT_EQ(Slots(), std::vector<std::string>(5, "locked"));

    // More than fits: the slots show what they can and nothing is written past them.
    TournamentReward big;
    // Seven skins for five slots. The skins come first, so the money finds no slot and is not
    // shown.
    for (int i = 0; i < 7; ++i)
        big.SkinIds.push_back(ItemSkinId(fmt::format("s{}", i)));
    big.MoneyAmount = 10;
    Container().Setup(big);
    EXPECT_EQ(Slots(), std::vector<std::string>(5, "skin"));
}

TEST_F(TournamentWidgetsTest, HiddenLockedSlotsAndTheBadgesTiers)
{
    Build(3, true);
    TournamentReward money;
    money.MoneyAmount = 5;
    Container().Setup(money);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"money:+5<sprite=0>", "hidden", "hidden"}));

    TournamentTierBadge& badge = Badge();
    EXPECT_FALSE(badge.LowestTier()) << "a fresh badge has no tier yet";
    // Setup takes the percent and the index of the tier. Index 1 of 0 to 2 is not the last, so
    // LowestTier stays false until index 2 is set at the end.
    badge.Setup(25, 1);
    EXPECT_FALSE(badge.LowestTier());
    // Only the chosen badge is switched on, but the percent is written to all three.
    for (int k = 0; k < 3; ++k)
    {
        Engine::Transform& art = *Roots[1]->GetTransform().GetChild(k);
        EXPECT_EQ(art.GetGameObject().ActiveSelf(), k == 1);
        EXPECT_EQ(art.GetGameObject().GetComponent<Engine::Text>()->GetText(), "25%");
    }
    // The colour comes from the tier's settings: 0.502 of 255 is 128, or 80 in hex, which makes
    // 00FF80.
    EXPECT_EQ(badge.GetTopText(), "<color=#00FF80>Top 25%</color>");
    badge.Setup(10, 0);
    EXPECT_EQ(badge.GetTopText(), "<color=#FF0000>Top 10%</color>");
    // NoTier switches on the last badge and writes a dash in place of the percent, but leaves the
    // top text alone.
    badge.NoTier();
    EXPECT_TRUE(Roots[1]->GetTransform().GetChild(2)->GetGameObject().ActiveSelf());
    EXPECT_EQ(Roots[1]->GetTransform().GetChild(0)->GetGameObject().GetComponent<Engine::Text>()->GetText(), "-");
    EXPECT_EQ(badge.GetTopText(), "<color=#FF0000>Top 10%</color>") << "the last tier set stays";
    badge.Setup(90, 2);
    EXPECT_TRUE(badge.LowestTier());
}

} // namespace
