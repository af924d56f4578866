/*
 * Drives the reward pass system end to end against RPC handlers that a fixture registers, and
 * drives the entity mapper and the request constructors on their own. Each handler records the
 * payload it receives and then replies with the text or function the test stored for that RPC id,
 * so a test sets the answer, starts an operation, awaits it, and compares both the result and the
 * JSON that was sent. Three outcomes are kept apart throughout: a successful result, a failed
 * result carrying a message, and an operation that raises a mapping rule's error.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassSystem.h"
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassApiClient.h"
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassEntityMapper.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace RewardPassSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::RewardPassSystem;
using nlohmann::json;

namespace
{

// A pass that maps cleanly; tests change one member at a time.
json Pass()
{
    // The values sit close to the limits the tests probe: the end time 200 is later than the start
    // time 100, and the levels of x and y are 1 and 2, where 0 is refused. Changing a value here
    // changes what several tests expect, such as the 3 seeds that the get and claim tests both
    // read back.
    return json::parse(R"({"id":"spring","title":"Spring pass","description":"Feathers for the season",
        "start_time":100,"end_time":200,"progress":1,
        "requirements":{"a":{"x":1,"y":2}},
        "tiers":{"0":{"id":"t0","title":"First","description":"Seeds","unlocked":true,
                      "rewards":{"1":{"claimed":false,"reward":{"items":{"seed":3}}}}}},
        "metadata":{"season":2}})");
}

// Registers one handler per RPC id, all sharing the two maps below. The handlers capture this, so
// they read the maps at the moment of a call, and a test may replace an answer between two
// operations.
class RewardPassSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    std::shared_ptr<RewardPassSystem> Passes;
    // Reply function for each RPC id. It gets the request payload, so an answer can depend on the
    // cursor sent, and the stored function keeps its own state from call to call.
    std::map<std::string, std::function<std::string(const std::string&)>> Answers;
    // Payloads received for each RPC id, in order of arrival. An empty list therefore shows that
    // no request reached the handler.
    std::map<std::string, std::vector<std::string>> Bodies;

    void SetUp() override
    {
        Passes = Kit->CreateSystem<RewardPassSystem>();
        // The id is copied into each lambda as a std::string, so every handler looks up its own
        // entry in the maps after the loop has moved on.
        for (const char* id :
             {RewardPassApiClient::LIST_REWARD_PASSES_RPC_ID, RewardPassApiClient::CLAIM_REWARD_PASS_RPC_ID,
              RewardPassApiClient::GET_REWARD_PASS_RPC_ID, RewardPassApiClient::UNLOCK_REWARD_PASS_RPC_ID,
              RewardPassApiClient::SET_PROGRESS_REWARD_PASS_RPC_ID})
            Server.AddRpc(id,
                          [this, id = std::string(id)](const std::string&, const std::string& payload)
                          {
                              // Recorded before the answer is worked out, so a request whose
                              // handler goes on to throw is still counted.
                              Bodies[id].push_back(payload);
                              // The count check keeps operator[] from inserting an empty
                              // std::function, and calling one of those throws
                              // std::bad_function_call. An RPC without an answer replies with an
                              // empty object.
                              std::string answer = Answers.count(id) ? Answers[id](payload) : "{}";
                              // The exact text "throw" is a marker, not a reply: it turns into an
                              // exception inside the handler, which stands for a server-side
                              // failure.
                              if (answer == "throw")
                                  throw std::runtime_error("reward pass store down");
                              return answer;
                          });
    }

    void Answer(const char* id, std::string text)
    {
        // The text is captured by value, so the answer stays valid after the caller's string is
        // gone and is repeated for each request until it is replaced.
        Answers[id] = [text](const std::string&) { return text; };
    }

    // The mapper's verdict on a pass as "message|parameter", or "ok".
    std::string Mapped(const json& pass)
    {
        // Runs the mapper without a server or a session, so a refusal here comes from the payload
        // alone.
        RewardPassEntityMapper mapper(Logger);
        try
        {
            // Parsing sits inside the try as well, but only ArgumentException becomes a verdict.
            // Another type of exception leaves this method and fails the test.
            mapper.MapToEntity(Models::RewardPassPayload::FromJson(pass));
            return "ok";
        }
        catch (const Engine::ArgumentException& error)
        {
            return error.BareMessage() + "|" + error.ParamName();
        }
    }
};

} // namespace

TEST_F(RewardPassSystemTest, GetsAPassWithEveryPartOfItsRewards)
{
    LogIn(*Kit);
    json pass = Pass();
    // Reward 2 holds energies only. Without items or currencies it is left out of the tier and
    // logged, and the rest of the pass still maps.
    pass["tiers"]["0"]["rewards"]["2"] = {{"reward", {{"energies", {{"wings", 1}}}}}};
    // The modifier values are the ends of their 64-bit ranges: the lowest and highest signed
    // value, and the highest unsigned duration. A detour through a double or a narrower integer
    // would change them, and the comparisons below would fail.
    pass["tiers"]["0"]["rewards"]["1"]["reward"] = json::parse(
        R"({"items":{"seed":3},"energies":{"flight":5},
            "energy_modifiers":[{"id":"e","operator":"add","value":-9223372036854775808,"duration_sec":18446744073709551615,"weight":2}],
            "reward_modifiers":[{"id":"r","type":"coin","operator":"mul","value":9223372036854775807,"duration_sec":60}]})");
    // The same requirement in two groups keeps its highest level, whichever group comes first.
    pass["requirements"] = json::parse(R"({"a":{"x":4,"y":2},"b":{"x":1},"c":null})");
    Answer(RewardPassApiClient::GET_REWARD_PASS_RPC_ID, pass.dump());

    auto getting = Passes->GetAsync(Requests::GetRewardPassRequest(std::string("spring")));
    const auto& result = Await(getting);
    // An assertion that stops the test, because the entity is dereferenced next and a failed
    // result may hold none.
    ASSERT_FALSE(result.Failed()) << Message(result.Exception());
    const Models::RewardPassEntity& entity = *result.Payload().Entity();
    EXPECT_EQ(entity.Id(), "spring");
    EXPECT_EQ(entity.StartTime(), 100);
    // Progress is 1 in the base pass and the maximum is expected to be 2, so the pass is not yet
    // completed.
    EXPECT_EQ(entity.MaxProgress(), 2);
    EXPECT_FALSE(entity.Completed());
    // Group a asks for x at 4 and group b for x at 1, so the merged level is 4. The null group c
    // adds nothing and leaves one log line, which is checked below.
    EXPECT_EQ(entity.RequirementsById().at("x").Level(), 4);
    EXPECT_EQ((*entity.Metadata())["season"], 2);
    const Models::RewardPassTier& tier = entity.TiersByIndex().at("0");
    ASSERT_EQ(tier.RewardsByKey().size(), 1u); // reward 2 has neither items nor currencies
    const Models::Reward& reward = tier.RewardsByKey().at("1").Reward();
    EXPECT_EQ(reward.Items()->at("seed"), 3);
    EXPECT_EQ(reward.Energies().at("flight"), 5);
    ASSERT_EQ(reward.EnergyModifiers().size(), 1u);
    EXPECT_EQ(reward.EnergyModifiers()[0].Value, INT64_MIN);
    EXPECT_EQ(reward.EnergyModifiers()[0].DurationSec, UINT64_MAX);
    ASSERT_EQ(reward.RewardModifiers().size(), 1u);
    EXPECT_EQ(reward.RewardModifiers()[0].Value, INT64_MAX);
    EXPECT_EQ(Lines("Reward 2 in Tier 0 has no items or currencies defined. Skipping reward."), 1);
    EXPECT_EQ(Lines("Requirement c has no inner requirements defined. Skipping requirement."), 1);
    // The exact text is compared, so a renamed or added field in the request shows up here.
    EXPECT_EQ(Bodies[RewardPassApiClient::GET_REWARD_PASS_RPC_ID].at(0), R"({"pass_id":"spring"})");
}

TEST_F(RewardPassSystemTest, TheMapperRefusesAPassThatBreaksARule)
{
    // One change to a valid pass: a JSON pointer to the place, the value to put there, and the
    // verdict expected from Mapped.
    struct Case
    {
        const char* Pointer;
        json Value;
        std::string Expected;
    };
    // Several rows pin down where a limit lies. An end time of 100 equals the start time and is
    // refused, while a start time of -300 is accepted because it is still earlier than 200. Tier
    // keys are read as integers in a lenient way: " +2 " and "-1" pass, "x" does not, and an empty
    // key gets its own message. A negative item amount is accepted too.
    const Case cases[] = {
        {"/title", "   ", "RewardPass title cannot be null or empty.|title"},
        {"/tiers/0/title", "   ", "RewardPassTier title cannot be null or empty.|title"},
        {"/end_time", 100, "RewardPass EndTime must be greater than StartTime.|endTime"},
        {"/progress", -1, "RewardPass progress cannot be negative.|progress"},
        {"/requirements", json::object(), "RewardPass requirements cannot be null or empty.|requirements"},
        {"/requirements/a", json::object(), "RewardPass requirements cannot be null or empty.|requirements"},
        {"/requirements/a/x", 0, "RewardPassRequirement level must be at least or greater than 1.|level"},
        {"/tiers", json::object(), "RewardPass tiers cannot be null or empty.|tiers"},
        {"/tiers/x", Pass()["tiers"]["0"], "RewardPass Tier key must be a valid integer string.|Key"},
        {"/tiers/", Pass()["tiers"]["0"], "RewardPassTier index cannot be null or empty.|index"},
        {"/tiers/ +2 ", Pass()["tiers"]["0"], "ok"},
        {"/tiers/-1", Pass()["tiers"]["0"], "ok"},
        {"/tiers/0/rewards/1/reward/items/seed", -5, "ok"},
        {"/start_time", -300, "ok"},
    };
    for (const Case& test : cases)
    {
        // A fresh copy for each row, so that one row's broken value cannot cause the next row's
        // verdict.
        json pass = Pass();
        // A pointer to a missing key creates it. "/tiers/x" therefore adds a second tier beside
        // the valid "0", and "/tiers/" adds one whose key is the empty string.
        pass[json::json_pointer(test.Pointer)] = test.Value;
        EXPECT_EQ(Mapped(pass), test.Expected) << test.Pointer;
    }
    // An object with no fields at all is told apart from one that has an id but lacks tiers and
    // requirements, and each has its own message.
    EXPECT_EQ(Mapped(json::object()), "Reward pass payload is default/empty.|payload");
    EXPECT_EQ(Mapped({{"id", "x"}}), "Reward pass payload must contain tiers and requirements.|payload");

    // A broken reply fails the awaited operation with the rule's error, not a failed result.
    LogIn(*Kit);
    Answer(RewardPassApiClient::GET_REWARD_PASS_RPC_ID, "{}");
    auto getting = Passes->GetAsync(Requests::GetRewardPassRequest(std::string("spring")));
    EXPECT_EQ(RaisedBy(getting), "Reward pass payload is default/empty.|payload");
}

TEST_F(RewardPassSystemTest, ListsEveryPageAndGivesUpOnPagesThatNeverEnd)
{
    LogIn(*Kit);
    // Three linked pages: a null cursor leads to p1, p1 leads to p2, and the reply for p2 carries
    // no next_cursor, which ends the listing.
    Answers[RewardPassApiClient::LIST_REWARD_PASSES_RPC_ID] = [](const std::string& payload)
    {
        json request = json::parse(payload);
        json page = {{"passes", json::array({Pass()})}};
        // Each page's pass is named after the cursor that fetched it, so the ids p0, p1 and p2 in
        // the result also prove the order of the pages.
        page["passes"][0]["id"] = request["cursor"].is_null() ? "p0" : request["cursor"];
        if (request["cursor"].is_null())
            page["next_cursor"] = "p1";
        else if (request["cursor"] == "p1")
            page["next_cursor"] = "p2";
        return page.dump();
    };
    // The limit of 3 is sent with the page requests and does not cap the whole list. The runs
    // below ask for 1 and still go on to further pages.
    auto listing = Passes->ListAsync(Requests::ListRewardPassesRequest(3, std::nullopt, true));
    const auto& listed = Await(listing);
    ASSERT_FALSE(listed.Failed()) << Message(listed.Exception());
    ASSERT_EQ(listed.Payload().Entity()->size(), 3u);
    EXPECT_EQ((*listed.Payload().Entity())[2].Id(), "p2");
    const auto& bodies = Bodies[RewardPassApiClient::LIST_REWARD_PASSES_RPC_ID];
    // The first request sends the cursor as an explicit null instead of leaving it out. Later
    // requests repeat the limit and the inactive flag beside the server's cursor.
    EXPECT_EQ(bodies.at(0), R"({"limit":3,"cursor":null,"include_inactive":true})");
    EXPECT_EQ(bodies.at(2), R"({"limit":3,"cursor":"p2","include_inactive":true})");

    // An endless run of new cursors stops at the page cap; a cursor sent twice stops at once.
    Answers[RewardPassApiClient::LIST_REWARD_PASSES_RPC_ID] = [n = 0](const std::string&) mutable
    {
        json page = {{"passes", json::array({Pass()})}, {"next_cursor", "c" + std::to_string(n++)}};
        return page.dump();
    };
    auto endless = Passes->ListAsync(Requests::ListRewardPassesRequest(1));
    // The counter gives c0, c1, c2 and so on, so no cursor repeats and the cap on pages is what
    // ends the listing. The longer wait leaves time for 100 round trips.
    EXPECT_EQ(Message(Await(endless, 60.0).Exception()),
              "[RewardPassApiClient] Failed to list reward passes ListRewardPassesAsync: the pages did not end after "
              "100.");
    // The first reply introduces the cursor "same" and the second hands it back, so the listing
    // ends there, long before the page cap.
    json looping = {{"passes", json::array({Pass()})}, {"next_cursor", "same"}};
    Answer(RewardPassApiClient::LIST_REWARD_PASSES_RPC_ID, looping.dump());
    auto repeating = Passes->ListAsync(Requests::ListRewardPassesRequest(1));
    EXPECT_TRUE(Message(Await(repeating).Exception()).ends_with("the server sent the cursor 'same' twice."));

    // A failure on a later page drops the earlier pages.
    Answers[RewardPassApiClient::LIST_REWARD_PASSES_RPC_ID] = [](const std::string& payload)
    {
        // Only the first request has a null cursor, so page one succeeds and the request for p1
        // fails. Both branches return std::string, since the lambda's return type is deduced and
        // must agree.
        if (!json::parse(payload)["cursor"].is_null())
            return std::string("throw");
        return json{{"passes", json::array({Pass()})}, {"next_cursor", "p1"}}.dump();
    };
    auto failing = Passes->ListAsync(Requests::ListRewardPassesRequest(1));
    const auto& failed = Await(failing);
    EXPECT_TRUE(Message(failed.Exception())
                    .starts_with("[RewardPassApiClient] Failed to list reward passes ListRewardPassesAsync: "));
    EXPECT_FALSE(failed.Payload().Entity().has_value());
}

TEST_F(RewardPassSystemTest, AClaimTheServerAppliedKeepsItsRewardsWhenThePassCannotBeMapped)
{
    // Claimed rewards are taken from the reply separately from the pass entity. The result is a
    // success that has no entity but does list what was claimed, so a caller must check the entity
    // before using it.
    LogIn(*Kit);
    json pass = Pass();
    pass["title"] = ""; // the pass itself breaks a rule
    // The second tier has the key "01", while the request names tier 1. The match goes by the
    // integer value of the key, so its reward is found and reported with TierId 1.
    pass["tiers"]["01"] = pass["tiers"]["0"];
    // 2147483647 is the largest 32-bit signed value, and it has to come back unchanged.
    pass["tiers"]["01"]["rewards"]["1"]["reward"] = {{"currencies", {{"coin", 2147483647}}}};
    Answer(RewardPassApiClient::CLAIM_REWARD_PASS_RPC_ID, pass.dump());

    // A pass id made of spaces is accepted by this request and sent as it stands, while
    // GetRewardPassRequest refuses the same text. Only an empty id is refused here.
    auto claiming = Passes->ClaimAsync(Requests::ClaimRewardPassRewardsRequest(
        std::string("   "),
        std::vector{Requests::RewardTier(0, std::vector{1}), Requests::RewardTier(1, std::vector{1})}));
    const auto& claimed = Await(claiming);
    ASSERT_FALSE(claimed.Failed()) << Message(claimed.Exception());
    EXPECT_FALSE(claimed.Payload().Entity().has_value());
    const auto& rewards = claimed.Payload().ClaimedRewards();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].Reward.Items()->at("seed"), 3);
    EXPECT_EQ(rewards[1].TierId, 1);
    EXPECT_EQ(rewards[1].Reward.Currencies()->at("coin"), 2147483647);
    EXPECT_EQ(Bodies[RewardPassApiClient::CLAIM_REWARD_PASS_RPC_ID].at(0),
              R"({"pass_id":"   ","tiers":[{"tier_id":0,"rewards":[1]},{"tier_id":1,"rewards":[1]}]})");
}

TEST_F(RewardPassSystemTest, FailedAndGarbageAnswersAreFailedResults)
{
    // No session: nothing is sent.
    auto early =
        Passes->SetProgressAsync(Requests::SetRewardPassProgressRequest(std::map<std::string, int32_t>{{"a", 0}}));
    // This must run before LogIn, because the missing session is what stops the call. A progress
    // value of 0 is valid, so the request itself is not the cause.
    EXPECT_TRUE(Message(Await(early).Exception())
                    .starts_with("Session is invalid or expired for [RewardPassApiClient]. SetProgressAsync: "));
    EXPECT_TRUE(Bodies[RewardPassApiClient::SET_PROGRESS_REWARD_PASS_RPC_ID].empty());

    LogIn(*Kit);
    // No answer was set for this RPC, so the handler replies "{}". Setting progress succeeds on
    // that reply, whereas getting a pass raises an error on it.
    auto setting =
        Passes->SetProgressAsync(Requests::SetRewardPassProgressRequest(std::map<std::string, int32_t>{{"a", 7}}));
    EXPECT_FALSE(Await(setting).Failed());
    EXPECT_EQ(Bodies[RewardPassApiClient::SET_PROGRESS_REWARD_PASS_RPC_ID].at(0), R"({"progress":{"a":7}})");

    const std::string unlockFailed =
        "[RewardPassApiClient] Failed to unlock reward pass tier UnlockRewardPassTierAsync: ";
    json tooLarge = Pass();
    tooLarge["progress"] = 2147483648LL; // past 32 bits: refused, not wrapped
    json hugeTime = Pass();
    // One more than the largest signed 64-bit value. The JSON parser can still hold it as an
    // unsigned number, so the refusal comes when the time is read.
    hugeTime["end_time"] = 9223372036854775808ULL;
    // The answers fail at different stages: a handler that throws, text that is not JSON, an array
    // in place of the pass, an array in place of the tiers object, and two numbers out of range.
    // They all end in a failed result with the same opening text.
    for (const std::string& answer : {std::string("throw"), std::string("not json"), std::string("[1]"),
                                      std::string(R"({"tiers":[]})"), tooLarge.dump(), hugeTime.dump()})
    {
        Answer(RewardPassApiClient::UNLOCK_REWARD_PASS_RPC_ID, answer);
        auto unlocking =
            Passes->UnlockAsync(Requests::UnlockRewardPassTiersRequest(std::string("spring"), std::vector{0}));
        const auto& unlocked = Await(unlocking);
        EXPECT_TRUE(Message(unlocked.Exception()).starts_with(unlockFailed)) << answer;
    }

    Engine::CancellationTokenSource cts;
    // Cancelled before the call starts, so the operation has to notice a token that is already
    // cancelled, and it reports this as a failed result.
    cts.Cancel();
    auto cancelled = Passes->GetAsync(Requests::GetRewardPassRequest(std::string("spring")), cts.Token());
    EXPECT_TRUE(Message(Await(cancelled).Exception())
                    .starts_with("[RewardPassApiClient] GetRewardPassAsync request was canceled: "));
}

TEST_F(RewardPassSystemTest, RequestsRefuseBadArguments)
{
    using namespace Requests;
    using Progress = std::map<std::string, int32_t>;
    EXPECT_EQ(ArgumentErrorOf([] { ListRewardPassesRequest(0); }), "Limit cannot be a negative number.|limit");
    EXPECT_EQ(ArgumentErrorOf([] { ListRewardPassesRequest(1); }), "no error");
    EXPECT_EQ(ArgumentErrorOf([] { GetRewardPassRequest(std::string("   ")); }),
              "Reward pass ID cannot be null or empty.|passId");
    EXPECT_EQ(ArgumentErrorOf(
                  [] { ClaimRewardPassRewardsRequest(std::string(""), std::vector{RewardTier(0, std::vector{1})}); }),
              "RewardPass Id cannot be null or empty.|PassId");
    EXPECT_EQ(ArgumentErrorOf([] { ClaimRewardPassRewardsRequest(std::string("p"), std::vector<RewardTier>{}); }),
              "Tiers cannot be null or empty.|Tiers");
    // Nothing follows the bar because this error names no parameter, unlike the claim request's
    // error with the same message.
    EXPECT_EQ(ArgumentErrorOf([] { UnlockRewardPassTiersRequest(std::string("p"), std::vector<int32_t>{}); }),
              "Tiers cannot be null or empty.|");
    EXPECT_EQ(ArgumentErrorOf([] { RewardTier(-1, std::vector{1}); }), "Tier key id cannot be negative.|tierId");
    EXPECT_EQ(ArgumentErrorOf([] { RewardTier(0, std::vector<int32_t>{}); }),
              "Reward key values for id cannot be null or empty.|rewardIds");
    // Tier ids must not be negative, as the -1 above shows, but reward ids are not checked for
    // sign. Only an empty list of them is refused.
    EXPECT_EQ(ArgumentErrorOf([] { RewardTier(0, std::vector{-5}); }), "no error");
    // The cast makes this an expression. Without it, a type name followed by a name in parentheses
    // would be read as a declaration.
    EXPECT_EQ(ArgumentErrorOf([] { (void)SetRewardPassProgressRequest(std::nullopt); }),
              "Progress cannot be null.|progress");
    EXPECT_EQ(ArgumentErrorOf([] { SetRewardPassProgressRequest(Progress{}); }), "Progress cannot be empty.|progress");
    EXPECT_EQ(ArgumentErrorOf(
                  [] {
                      SetRewardPassProgressRequest(Progress{{" ", 1}});
                  }),
              "Progress key cannot be null, empty, or whitespace.|progress");
    EXPECT_EQ(ArgumentErrorOf(
                  [] {
                      SetRewardPassProgressRequest(Progress{{"a", -1}});
                  }),
              "Progress value cannot be negative.|progress");
}

} // namespace RewardPassSystemTests
