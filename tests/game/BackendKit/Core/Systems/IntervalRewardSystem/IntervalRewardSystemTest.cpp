/*
 * Tests reward cycles from request to result against a test server whose four procedures are
 * scripted by the fixture. A test logs in, sets the text a procedure should answer with, sends a
 * request and then reads the recorded bodies to see what reached the server. Starting and claiming
 * each look the cycle up first, so Lookup has to set that answer, and with it the server's clock,
 * before Start or Claim runs. Mapped goes around the server and passes JSON straight through the
 * payload parser and the entity mapper to test the record rules.
 */
#include "BackendKit/Core/Systems/IntervalRewardSystem/IntervalRewardSystem.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Responses/RewardCycleEntityMapper.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/RewardApiClient.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace IntervalRewardSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem;
using nlohmann::json;

namespace
{

// The times are chosen to be told apart: started at 500, next reward at 1000, end at 2000. Reward
// 0 is claimed and holds an item, reward 1 is locked and holds a currency, so both kinds of reward
// are mapped.
json Cycle()
{
    return json::parse(R"({"id":"daily","title":"Daily seeds","description":"A seed a day","type":"daily",
        "next_reward":1000,"start_time":10,"end_time":5000,"started_at":500,"end_at":2000,
        "rewards":{"0":{"state":"Claimed","reward":{"items":{"seed":1}}},"1":{"state":"locked","reward":{"currencies":{"coin":5}}}},
        "metadata":[1,2]})");
}

class IntervalRewardSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    std::shared_ptr<IntervalRewardSystem> Rewards;
    // Reply text by procedure id. The value "throw" makes the handler fail instead of answering,
    // and an id that was not set answers with an empty string.
    std::map<std::string, std::string> Answers;
    // Payloads in order of arrival by procedure id, so the size of a list is the number of calls
    // that reached the server.
    std::map<std::string, std::vector<std::string>> Bodies;

    void SetUp() override
    {
        Rewards = Kit->CreateSystem<IntervalRewardSystem>();
        // The four procedures share one handler body. Each closure keeps its own std::string copy
        // of the id, which serves as the key into both maps, and reads Answers when called, so a
        // test can change a reply between two requests.
        for (const char* id : {RewardApiClient::START_RPC_ID, RewardApiClient::CLAIM_RPC_ID,
                               RewardApiClient::GET_RPC_ID, RewardApiClient::LIST_RPC_ID})
            Server.AddRpc(id,
                          [this, id = std::string(id)](const std::string&, const std::string& payload)
                          {
                              // Recorded before the failure check, so a call that ends in an error
                              // is counted too.
                              Bodies[id].push_back(payload);
                              if (Answers[id] == "throw")
                                  throw std::runtime_error("reward store down");
                              return Answers[id];
                          });
        // Starting and claiming get a usable reply by default. The get and list procedures do not,
        // so a test must set those before relying on them.
        Answers[RewardApiClient::START_RPC_ID] = Cycle().dump();
        Answers[RewardApiClient::CLAIM_RPC_ID] = Cycle().dump();
    }

    // The cycle the get procedure answers with, at the server's clock `now` (none: no clock).
    void Lookup(std::optional<int64_t> now, json cycle = Cycle())
    {
        // Without a value the server_time field is left out altogether, which is how a reply
        // without a clock is represented.
        if (now)
            cycle["server_time"] = *now;
        Answers[RewardApiClient::GET_RPC_ID] = cycle.dump();
    }

    // Gives "sent" on success and the error text otherwise, so a test can compare a refusal and a
    // success in the same way.
    std::string Start()
    {
        auto starting = Rewards->StartAsync(Requests::StartRewardCycleRequest(std::string("daily")));
        const auto& started = Await(starting);
        return started.Failed() ? Message(started.Exception()) : "sent";
    }
    std::string Claim()
    {
        // Claims reward index 0 only, which is why the expected body further down holds [0].
        auto claiming = Rewards->ClaimAsync(Requests::ClaimRewardsRequest(std::string("daily"), std::vector{0}));
        const auto& claimed = Await(claiming);
        return claimed.Failed() ? Message(claimed.Exception()) : "sent";
    }

    std::string Mapped(const json& cycle)
    {
        try
        {
            Responses::RewardCycleEntityMapper().MapToEntity(Models::IntervalRewardCyclePayload::FromJson(cycle));
            return "ok";
        }
        catch (const Engine::ArgumentException& error)
        {
            // The text after the bar is the parameter name and is empty when the exception names
            // none, as in the expected values that end with a bar.
            return error.BareMessage() + "|" + error.ParamName();
        }
    }
};

} // namespace

TEST_F(IntervalRewardSystemTest, StartAndClaimAreJudgedByTheServersClock)
{
    LogIn(*Kit);
    const std::string active = "[RewardApiClient] StartCycleAsync Current reward cycle is already active.";
    const std::string early = "[RewardApiClient] ClaimRewardAsync Reward cannot be claimed at this time. Return later.";
    // At 1999 the cycle that ends at 2000 is still running, so a new start is refused. At 2000 it
    // counts as over, so the end itself is not part of the active time.
    Lookup(1999);
    EXPECT_EQ(Start(), active);
    EXPECT_EQ(Claim(), "sent"); // next reward 1000 has passed
    Lookup(2000);
    EXPECT_EQ(Start(), "sent");
    // One below the next reward time of 1000, so the claim is refused before it is sent.
    Lookup(999);
    EXPECT_EQ(Claim(), early);
    json fresh = Cycle();
    // A start time of 0 means the cycle has not been started, so it may start even though the
    // clock, 1, is well before the end at 2000.
    fresh["started_at"] = 0;
    Lookup(1, fresh);
    EXPECT_EQ(Start(), "sent");
    // Of the three starts, those at clocks 2000 and 1 were sent; of the two claims, only the one
    // at 1999. Refused steps leave no body behind, yet each of the five made its lookup.
    EXPECT_EQ(Bodies[RewardApiClient::START_RPC_ID].size(), 2u);
    EXPECT_EQ(Bodies[RewardApiClient::CLAIM_RPC_ID].size(), 1u);
    EXPECT_EQ(Bodies[RewardApiClient::START_RPC_ID].at(0), R"({"Id":"daily"})");
    EXPECT_EQ(Bodies[RewardApiClient::CLAIM_RPC_ID].at(0), R"({"Id":"daily","Rewards":[0]})");
    EXPECT_EQ(Bodies[RewardApiClient::GET_RPC_ID].size(), 5u); // one lookup before each step

    // A lookup that fails refuses the step; a reply without the server's clock leaves it to the server.
    Answers[RewardApiClient::GET_RPC_ID] = "throw";
    // Only the beginning is compared, since the text after the colon comes from the failed lookup.
    EXPECT_TRUE(Start().starts_with("[RewardApiClient] StartCycleAsync The reward cycle could not be checked: "));
    EXPECT_TRUE(Claim().starts_with("[RewardApiClient] ClaimRewardAsync The reward cycle could not be checked: "));
    Lookup(std::nullopt);
    EXPECT_EQ(Claim(), "sent");
    // The failed lookups added nothing: starts stay at 2, and the claim made without a clock is
    // the one that brings claims from 1 to 2.
    EXPECT_EQ(Bodies[RewardApiClient::START_RPC_ID].size(), 2u);
    EXPECT_EQ(Bodies[RewardApiClient::CLAIM_RPC_ID].size(), 2u);
}

TEST_F(IntervalRewardSystemTest, GetsAndListsCyclesWithTheNextCursor)
{
    LogIn(*Kit);
    Lookup(std::nullopt);
    auto getting = Rewards->GetAsync(Requests::GetRewardCycleRequest(std::string("daily")));
    const auto& got = Await(getting);
    ASSERT_FALSE(got.Failed()) << Message(got.Exception());
    const Models::RewardCycleEntity& cycle = *got.Payload().Entity();
    EXPECT_EQ(cycle.EndAt(), 2000);
    // The state keeps the capital letter it was sent with, although the rule names its valid
    // states in lower case. Matching therefore ignores case while the stored text is left as it
    // came.
    EXPECT_EQ(cycle.RewardCycleEntries().at("0").RewardContainer().State(), "Claimed");
    EXPECT_EQ(cycle.RewardCycleEntries().at("1").RewardContainer().Reward().Currencies()->at("coin"), 5);
    EXPECT_EQ(*cycle.Metadata(), json::parse("[1,2]"));

    Answers[RewardApiClient::LIST_RPC_ID] =
        json{{"interval_rewards", json::array({Cycle(), Cycle()})}, {"next_cursor", "next"}}.dump();
    auto listing = Rewards->ListAsync(Requests::ListRewardCyclesRequest());
    const auto& listed = Await(listing);
    ASSERT_FALSE(listed.Failed()) << Message(listed.Exception());
    EXPECT_EQ(listed.Payload().Entities()->size(), 2u);
    EXPECT_EQ(listed.Payload().NextCursor(), "next");
    // The request was built without arguments, so this body shows its defaults: a limit of 10, an
    // empty cursor and inactive cycles left out.
    EXPECT_EQ(Bodies[RewardApiClient::LIST_RPC_ID].at(0), R"({"Limit":10,"Cursor":"","IncludeInactive":false})");

    // Four ways to fail that must end in the same error prefix: a handler that throws, text that
    // is not JSON, an object where an array belongs, and an end time of 9223372036854775808, one
    // more than a signed 64-bit integer can hold.
    for (const std::string& answer :
         {std::string("throw"), std::string("not json"), std::string(R"({"interval_rewards":{}})"),
          std::string(R"({"interval_rewards":[{"end_at":9223372036854775808}]})")})
    {
        Answers[RewardApiClient::LIST_RPC_ID] = answer;
        auto failing = Rewards->ListAsync(Requests::ListRewardCyclesRequest(1));
        EXPECT_TRUE(
            Message(Await(failing).Exception())
                .starts_with("[RewardApiClient] ListRewardCyclesAsync Failed to retrieve the Rewards payload: "))
            << answer;
    }
}

TEST_F(IntervalRewardSystemTest, RecordsAndRequestsRefuseWhatBreaksARule)
{
    struct Case
    {
        // A JSON pointer to the member that is replaced, or added when the cycle does not have it,
        // as with "/rewards/01".
        const char* Pointer;
        json Value;
        std::string Expected;
    };
    // Many rows sit on the edge of a rule: a title of 100 characters passes and 101 fails, and an
    // end time equal to the start time of 10 passes while 9 fails. Reward keys are judged as
    // numbers, so "01" and "-0" are accepted but "-1" and "x" are not.
    const Case cases[] = {
        {"/rewards", json::object(), "ok"},
        {"/rewards/0/reward", json::object(), "Reward must contain at least one currency or item.|"},
        {"/rewards/0/reward/items/seed", 0, "Items contains a non-positive value for key 'seed'.|"},
        {"/rewards/1/reward/currencies", {{"   ", 1}}, "Currencies contains an empty or whitespace key.|"},
        {"/rewards/0/state", "done", "Invalid reward state: done. Valid states are: locked, available, claimed|"},
        {"/rewards/0/state", "", "Reward state cannot be null or empty.|reward"},
        {"/rewards/01", Cycle()["rewards"]["0"], "ok"},
        {"/rewards/-0", Cycle()["rewards"]["0"], "ok"},
        {"/rewards/-1", Cycle()["rewards"]["0"],
         "Reward index must be a non-negative integer represented as a string.|index"},
        {"/rewards/x", Cycle()["rewards"]["0"],
         "Reward index must be a non-negative integer represented as a string.|index"},
        {"/title", std::string(100, 'a'), "ok"},
        {"/title", std::string(101, 'a'), "Reward title cannot exceed 100 characters.|title"},
        {"/description", std::string(501, 'a'), "Reward description cannot exceed 500 characters.|description"},
        {"/end_time", 10, "ok"},
        {"/end_time", 9, "End time timestamp cannot be less than start time timestamp.|endTime"},
        {"/started_at", -1, "Started at timestamp cannot be negative.|startedAt"},
    };
    for (const Case& test : cases)
    {
        json cycle = Cycle();
        cycle[json::json_pointer(test.Pointer)] = test.Value;
        EXPECT_EQ(Mapped(cycle), test.Expected) << test.Pointer;
    }
    EXPECT_EQ(Mapped(json::object()), "RewardCyclePayload cannot be null or default.|rewardPayload");
    // One field is enough for the payload to count as filled, so it gets past the check above and
    // fails at the next one, the missing rewards.
    EXPECT_EQ(Mapped({{"metadata", 1}}), "Rewards ContainerPayload cannot be null or default.|Rewards");

    using namespace Requests;
    EXPECT_EQ(ArgumentErrorOf([] { GetRewardCycleRequest(std::string("")); }),
              "Reward Cycle ID cannot be null or empty.|id");
    // The cast makes this an expression. Without it the statement would parse as a declaration of
    // std::nullopt and would not compile.
    EXPECT_EQ(ArgumentErrorOf([] { (void)StartRewardCycleRequest(std::nullopt); }),
              "Reward cycle ID cannot be null or empty.|id");
    EXPECT_EQ(ArgumentErrorOf(
                  [] {
                      ClaimRewardsRequest(std::string("d"), std::vector{0, -1});
                  }),
              "Reward index must be a non-negative integer.|rewards");
    // An empty list of rewards is accepted; the rule concerns the indices in the list, not their
    // number.
    EXPECT_EQ(ArgumentErrorOf([] { ClaimRewardsRequest(std::string("d"), std::vector<int32_t>{}); }), "no error");
    EXPECT_EQ(ArgumentErrorOf([] { ListRewardCyclesRequest(0); }), "Limit cannot be a negative number.|limit");
}

} // namespace IntervalRewardSystemTests
