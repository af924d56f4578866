/*
 * Checks the mapping from places and percentiles to reward tiers as plain calculation, then the
 * tournament service online against the fixture's server. The calculation tests build tournaments
 * with Tier and Tournament and call static functions, so they need no login. The online tests
 * prepare the server, log in, and use Await to run the runtime until a task has its result.
 * Failures come back inside that result, as Failed and a stored exception, and a test rethrows the
 * exception to see its type or text.
 */
#include "Server/Services/Tournament/TournamentService.h"

#include "Server/Services/MailBoxService.h"
#include "game/Server/OnlineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using Skyvarn::Server::Core::LoginState;
using Skyvarn::Server::Tournament::Payloads::TournamentDataPayload;
using Skyvarn::Server::Tournament::Payloads::TournamentRewardTierPayload;

// A tier known only by its percent band; the reward stays at its default unless a test sets it.
TournamentRewardTierPayload Tier(int min, int max)
{
    TournamentRewardTierPayload tier;
    tier.min_percent = min;
    tier.max_percent = max;
    return tier;
}

// The size is the number of participants against which a place is measured. The tiers are kept in
// the order given, so a test can hand them over unsorted.
TournamentDataPayload Tournament(std::vector<TournamentRewardTierPayload> tiers, int size)
{
    TournamentDataPayload tournament;
    tournament.id = "BaseTournament";
    tournament.size = size;
    tournament.metadata.reward_tiers = std::move(tiers);
    return tournament;
}

TEST(TournamentTierTest, PlacesAndPercentilesMapToTiersBestFirstAndNeverWorseForABetterPlace)
{
    // Given out of order: C, A, B.
    const TournamentDataPayload example = Tournament({Tier(51, 100), Tier(0, 10), Tier(11, 50)}, 201);
    struct Case
    {
        int Position;
        int Index;
        int MaxPercent;
    };
    // The percentile is p = (place - 1) / (size - 1) * 100, so with 201 participants place 21
    // gives 10 and place 22 gives 10.5. Place 102 gives 50.5, equally far from B's end at 50 and
    // C's start at 51, and the better tier wins. Place 103 gives exactly 51 and falls to C. Index
    // counts the tiers from the best, not in the order given above.
    const Case cases[] = {
        {1, 0, 10},   {2, 0, 10},  // a direct tier would be B, worse than place 4's A
        {3, 0, 10},                // place n of n tiers is not thrown out of the top
        {4, 0, 10},   {21, 0, 10}, // p = 10, the band's own bound
        {22, 0, 10},               // p = 10.5 lies in the gap: the nearest band, A
        {101, 1, 50}, {102, 1, 50}, {103, 2, 100}, {201, 2, 100},
    };
    // Carried from case to case, so the cases must stay in ascending order of place for the
    // comparison to mean anything.
    int previous = 0;
    for (const Case& c : cases)
    {
        // Not a possible tier index, so a call that left the index unwritten would show up.
        int index = -7;
        TournamentRewardTierPayload tier = TournamentService::CalculateRewardTier(c.Position, example, index);
        EXPECT_EQ(index, c.Index) << "place " << c.Position;
        EXPECT_EQ(tier.max_percent, c.MaxPercent) << "place " << c.Position;
        EXPECT_GE(index, previous) << "place " << c.Position << " got a better tier than a place before it";
        previous = index;
    }
    previous = 0;
    // Goes through all 201 places, because the picked cases above could miss a step back between
    // two of them.
    for (int place = 1; place <= 201; ++place)
    {
        int index = 0;
        TournamentService::CalculateRewardTier(place, example, index);
        EXPECT_GE(index, previous) << place;
        previous = index;
    }

    // In a small tournament the first places still take a tier each.
    const TournamentDataPayload small = Tournament({Tier(0, 10), Tier(11, 50), Tier(51, 100)}, 3);
    // With three participants the percentiles are 0, 50 and 100, so places 1, 2 and 3 land in
    // tiers 0, 1 and 2.
    for (int place = 1; place <= 3; ++place)
    {
        int index = -1;
        TournamentService::CalculateRewardTier(place, small, index);
        EXPECT_EQ(index, place - 1);
    }
    // One participant: no division by zero, and the only place is the first.
    const TournamentDataPayload alone = Tournament({Tier(0, 10), Tier(11, 100)}, 1);
    int index = -1;
    EXPECT_EQ(TournamentService::CalculateRewardTier(1, alone, index).max_percent, 10);
    EXPECT_EQ(index, 0);
    // A place beyond the number of participants is accepted and gets the last tier.
    TournamentService::CalculateRewardTier(5, alone, index);
    EXPECT_EQ(index, 1);

    // Equal upper bounds keep the server's order.
    TournamentRewardTierPayload first = Tier(0, 10), second = Tier(0, 10);
    first.attachment.notification.reward = RewardPayload("MoneyOnly", 1, 0);
    second.attachment.notification.reward = RewardPayload("MoneyOnly", 2, 0);
    EXPECT_EQ(TournamentService::CalculateRewardTier(1, Tournament({first, second}, 50), index)
                  .attachment.notification.reward.MoneyAmount(),
              1);

    // Having no tiers to choose from and having no tier list at all are told apart by the type of
    // the exception. A default payload carries no list.
    EXPECT_THROW(TournamentService::CalculateRewardTier(1, Tournament({}, 10), index), std::out_of_range);
    EXPECT_THROW(TournamentService::CalculateRewardTier(1, TournamentDataPayload{}, index), std::invalid_argument);
}

TEST(TournamentTierTest, ALettersPercentileTakesItsBandOrTheNearestOne)
{
    const TournamentDataPayload example = Tournament({Tier(51, 100), Tier(0, 10), Tier(11, 50)}, 201);
    // Pairs of percentile and expected index. 200 and -1 lie outside the bands and go to the last
    // and the first one instead of failing.
    const std::pair<int, int> cases[] = {{0, 0}, {10, 0}, {11, 1}, {50, 1}, {51, 2}, {100, 2}, {200, 2}, {-1, 0}};
    for (const auto& [percent, index] : cases)
        EXPECT_EQ(TournamentService::CalculateRewardTierIndex(percent, example), index) << percent;
    // A gap: 20..29 between two bands goes to the nearer one.
    const TournamentDataPayload gapped = Tournament({Tier(0, 19), Tier(30, 100)}, 10);
    // 21 is 2 above the first band's end at 19 but 9 below the second's start at 30; for 28 the
    // distances are 9 and 2.
    EXPECT_EQ(TournamentService::CalculateRewardTierIndex(21, gapped), 0);
    EXPECT_EQ(TournamentService::CalculateRewardTierIndex(28, gapped), 1);
    // With an empty tier list this function answers -1, where CalculateRewardTier throws.
    EXPECT_EQ(TournamentService::CalculateRewardTierIndex(5, Tournament({}, 10)), -1);
}

// Builds a list reply in which the entries differ only in their id. The additional braces round
// the tier make reward_tiers an array holding one object; without them it would be the object
// itself.
nlohmann::ordered_json TournamentListReply(const std::vector<std::string>& ids)
{
    nlohmann::ordered_json tournaments = nlohmann::ordered_json::array();
    for (const std::string& id : ids)
        tournaments.push_back(
            {{"id", id},
             {"size", 201},
             {"metadata",
              {{"reward_tiers",
                {{{"max_percent", 10},
                  {"min_percent", 0},
                  {"attachment",
                   {{"notification", {{"reward", {{"reward_type", "MoneyOnly"}, {"money_amount", 500}}}}}}}}}}}}});
    return {{"tournaments", tournaments}};
}

class TournamentServiceTest : public TestSupport::OnlineFixture
{
protected:
    // The ids differ only in case and the wrong one comes first, so a lookup that ignored case and
    // took the first match would be caught.
    std::vector<std::string> Listed = {"basetournament", "BaseTournament"};

    void LogIn()
    {
        // The handler reads Listed when a request comes in, not when it is registered, so a test
        // can change the list after logging in.
        Server.AddRpc("omnira/tournament/list",
                      [this](const std::string&, const std::string&) { return TournamentListReply(Listed).dump(); });
        Start();
        ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }));
    }
    TournamentService& Tournaments() { return Container->Resolve<TournamentService>(); }
    // Runs the runtime until the task is done and then takes its result. A failed operation still
    // finishes its task; the failure travels in the returned value.
    template <typename T> T Await(Engine::Task<T> task)
    {
        EXPECT_TRUE(RunUntilDone(task));
        return task.Result();
    }
};

TEST_F(TournamentServiceTest, AScoreIsWrittenEvenWhenTheJoinFailsAndTheRankingHoldsIt)
{
    Server.AddTournament("BaseTournament", {{"category", 1}, {"next_reset", 1900000000}});
    LogIn();
    Server.PutTournamentRecord("BaseTournament", "rival", "Rival", 900);
    // Only the next join is refused. The write that follows must go ahead all the same, which the
    // checks on the rank and on the server's record show.
    Server.FailNext("/v2/tournament/BaseTournament/join",
                    {TestSupport::LoopbackResponse::Json(R"({"message":"nope"})", 400)});
    auto written = Await(Tournaments().UpdateScore(1200, {}));
    ASSERT_FALSE(written.Failed());
    // 1200 beats the rival's 900. The client's payload holds rank and score as text, while the
    // server's record below holds the score as a number.
    EXPECT_EQ(written.Payload().Rank, "1");
    EXPECT_EQ(Server.TournamentRecords("BaseTournament").at(Sessions().Session()->UserId())["score"], 1200);

    auto ranking = Await(Tournaments().ScoreCollection(10, {}));
    ASSERT_EQ(ranking.Records.size(), 2u);
    EXPECT_EQ(ranking.Records[1].Username, "Rival");
    // The player's own record comes in a list of its own as well as among the two in Records.
    ASSERT_EQ(ranking.OwnerRecords.size(), 1u);
    EXPECT_EQ(ranking.OwnerRecords[0].Score, "1200");

    auto data = Await(Tournaments().TournamentData({}));
    ASSERT_FALSE(data.Failed());
    EXPECT_EQ(data.Payload().NextReset, 1900000000);

    // The description: the exact id among several, never one that differs only in case.
    auto payload = Await(Tournaments().GetTournamentPayload({}));
    ASSERT_FALSE(payload.Failed());
    EXPECT_EQ(payload.Payload().id, "BaseTournament");
    // From here the server lists only the id in the wrong case, so the same call must now report
    // failure instead of settling for the near match.
    Listed = {"basetournament"};
    auto missing = Await(Tournaments().GetTournamentPayload({}));
    ASSERT_TRUE(missing.Failed());
    EXPECT_THROW(std::rethrow_exception(missing.Exception()), std::runtime_error);
}

TEST_F(TournamentServiceTest, AnotherListedTournamentIsNoTournamentData)
{
    // The server's list is not empty, but the tournament looked for is not in it, so picking the
    // first entry would wrongly succeed.
    Server.AddTournament("Other", {{"category", 0}});
    LogIn();
    auto data = Await(Tournaments().TournamentData({}));
    ASSERT_TRUE(data.Failed());
    try
    {
        std::rethrow_exception(data.Exception());
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "No tournament data");
    }
}

TEST_F(TournamentServiceTest, TheButtonOpensTheRewardsWhileLettersWaitTheRankingOtherwiseAndNothingOffline)
{
    LogIn();
    int ranking = 0, rewards = 0;
    Tournaments().OnShowRankingScreen.Subscribe([&] { ++ranking; });
    Tournaments().OnShowRewardScreen.Subscribe([&] { ++rewards; });
    // No letter has arrived yet, so the press leads to the ranking.
    Tournaments().ShowTournamentScreen();
    EXPECT_EQ(ranking, 1);
    EXPECT_EQ(rewards, 0);
    Server.PutNotification(Sessions().Session()->UserId(),
                           {{"subject", "Tournament"},
                            {"content", R"({"reward":{"reward_type":"MoneyOnly","money_amount":5},"rank":3})"},
                            {"code", 1000},
                            {"sender_id", ""}});
    MailBoxService& mail = Container->Resolve<MailBoxService>();
    // The letter reaches the mailbox some frames after the server has it. Pressing before then
    // would open the ranking a second time.
    ASSERT_TRUE(RunUntil([&] { return !mail.MailList().empty(); }));
    Tournaments().ShowTournamentScreen();
    EXPECT_EQ(rewards, 1);
    Reachability.Reachable = false;
    // Switching the fixture's flag is not enough by itself: frames have to run until the lost
    // connection has been noticed, or the press would still count as online.
    ASSERT_TRUE(RunUntil([&] { return !Satelite->InternetAvailable(); }));
    Tournaments().ShowTournamentScreen();
    // The sum is still one ranking and one reward screen, so the offline press opened neither.
    EXPECT_EQ(ranking + rewards, 2);
}

} // namespace
