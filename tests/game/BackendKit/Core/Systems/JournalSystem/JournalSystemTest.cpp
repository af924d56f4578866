/*
 * Exercises reading, claiming and listing journals through the whole client, with a test server
 * that answers with whatever text a test has stored. The tests log in, set an answer, await the
 * call and then check both the entities and the recorded request body. Reading and claiming treat
 * a bad journal differently: a claim leaves it out and keeps the others, while a read fails as a
 * whole. Mapped tests the record rules without the server, by parsing JSON into a payload and
 * handing it to the mapper. The last test builds its own client and kit to see how a late reply is
 * reported.
 */
#include "BackendKit/Core/Systems/JournalSystem/JournalSystem.h"
#include "BackendKit/Core/Systems/JournalSystem/JournalApiClient.h"
#include "BackendKit/Core/Systems/JournalSystem/Responses/JournalEntityMapper.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace JournalSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::JournalSystem;
using nlohmann::json;

namespace
{

// A journal that satisfies the mapper's rules, with an item reward and no currencies. Only the id
// varies, so two journals made with the same id are exact duplicates until a test changes one.
json Journal(const std::string& id)
{
    json journal = json::parse(R"({"title":"Lost feather","content":"Found by the well","category":2,"state":1,
        "created_at":"2026-01-01","updated_at":"2026-01-02","metadata":{"town":"north"},
        "attachment":{"reward":{"items":{"feather":1}}}})");
    journal["id"] = id;
    return journal;
}

class JournalSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    std::shared_ptr<JournalSystem> Journals;
    // Reply text by procedure id, read at the moment of the call. No defaults are set here, so
    // each test has to store a reply for the procedures it uses.
    std::map<std::string, std::string> Answers;
    // Payloads received for each procedure id, oldest first.
    std::map<std::string, std::vector<std::string>> Bodies;

    void SetUp() override
    {
        Journals = Kit->CreateSystem<JournalSystem>();
        // One handler body serves the three procedures. The id is copied into a std::string inside
        // each closure, because it is the key into both maps whenever the procedure is called
        // later.
        for (const char* id : {JournalApiClient::JOURNAL_LIST_RPC_ID, JournalApiClient::JOURNAL_READ_RPC_ID,
                               JournalApiClient::JOURNAL_CLAIM_RPC_ID})
            Server.AddRpc(id,
                          [this, id = std::string(id)](const std::string&, const std::string& payload)
                          {
                              Bodies[id].push_back(payload);
                              // "throw" is a marker and is not sent as a reply; it turns the call
                              // into a server-side failure.
                              if (Answers[id] == "throw")
                                  throw std::runtime_error("journal store down");
                              return Answers[id];
                          });
    }

    // Returns "ok" or the message and parameter name joined by a bar, so a table row can hold the
    // outcome as a single string.
    std::string Mapped(const json& journal)
    {
        try
        {
            Responses::JournalEntityMapper().MapToEntity(Models::JournalPayload::FromJson(journal));
            return "ok";
        }
        catch (const Engine::ArgumentException& error)
        {
            return error.BareMessage() + "|" + error.ParamName();
        }
    }
};

} // namespace

TEST_F(JournalSystemTest, ReadsOnlyTheJournalsAskedForAndKeepsTheLaterDuplicate)
{
    LogIn(*Kit);
    json second = Journal("j1");
    second["title"] = "Found again";
    // Three journals come back for one requested id: the first j1, one that was not asked for, and
    // j1 again with another title. One entity must remain, and its title must be that of the last
    // j1.
    Answers[JournalApiClient::JOURNAL_READ_RPC_ID] = json::array({Journal("j1"), Journal("stranger"), second}).dump();
    auto reading = Journals->ReadAsync(Requests::ReadJournalsRequest(std::string("j1")));
    const auto& read = Await(reading);
    ASSERT_FALSE(read.Failed()) << Message(read.Exception());
    const auto& entities = *read.Payload().Entity();
    ASSERT_EQ(entities.size(), 1u);
    const Models::JournalEntity& journal = entities.at("j1");
    EXPECT_EQ(journal.Title(), "Found again");
    EXPECT_EQ(journal.Category(), 2);
    EXPECT_EQ((*journal.Metadata())["town"], "north");
    EXPECT_EQ(journal.Attachment()->Reward().Items()->at("feather"), 1);
    // The reward was sent without currencies, and that shows as an absent value, not as an empty
    // map.
    EXPECT_FALSE(journal.Attachment()->Reward().Currencies().has_value());
    EXPECT_EQ(Lines("Left out journal 'stranger' that was not asked for."), 1);
    EXPECT_EQ(Bodies[JournalApiClient::JOURNAL_READ_RPC_ID].at(0), R"({"Ids":["j1"]})");
}

TEST_F(JournalSystemTest, AClaimKeepsTheJournalsThatMapWhenOneDoesNot)
{
    LogIn(*Kit);
    json broken = Journal("j2");
    // Replaces the whole reward, so it has neither an item nor a currency left and breaks the rule
    // that it must contain at least one.
    broken["attachment"]["reward"] = {{"items", json::object()}};
    Answers[JournalApiClient::JOURNAL_CLAIM_RPC_ID] = json::array({Journal("j1"), broken}).dump();
    auto claiming = Journals->ClaimAsync(
        Requests::ClaimJournalsRequest(Requests::ClaimJournalsRequest::Ids{std::string("j1"), std::string("j2")}));
    const auto& claimed = Await(claiming);
    ASSERT_FALSE(claimed.Failed()) << Message(claimed.Exception());
    // The claim succeeds with one of the two journals. The one that could not be mapped is
    // reported in the log line checked below, together with the rule it broke.
    EXPECT_EQ(claimed.Payload().Entity()->size(), 1u);
    EXPECT_EQ(claimed.Payload().Entity()->count("j1"), 1u);
    EXPECT_EQ(Lines("Left out claimed journal 'j2': Reward must contain at least one currency or item."), 1);

    // A read of the same broken journal fails the awaited operation with the rule's error.
    Answers[JournalApiClient::JOURNAL_READ_RPC_ID] = json::array({broken}).dump();
    auto reading = Journals->ReadAsync(Requests::ReadJournalsRequest(std::string("j2")));
    // The rule's own message arrives here without the client's usual prefix, because the error is
    // raised by the awaited operation and is not wrapped in a failed result.
    EXPECT_EQ(RaisedBy(reading), "Reward must contain at least one currency or item.|");
}

TEST_F(JournalSystemTest, AListPageCarriesTheNextCursor)
{
    LogIn(*Kit);
    Answers[JournalApiClient::JOURNAL_LIST_RPC_ID] =
        json{{"journals", json::array({Journal("j1"), Journal("j2")})}, {"next_cursor", "page-2"}}.dump();
    auto listing = Journals->ListJournalsAsync(Requests::ListJournalsRequest(10, 0));
    const auto& listed = Await(listing);
    ASSERT_FALSE(listed.Failed()) << Message(listed.Exception());
    EXPECT_EQ(listed.Payload().Entities()->size(), 2u);
    EXPECT_EQ(listed.Payload().NextCursor(), "page-2");
    // The request was built without a cursor, and the body carries that as null and not as an
    // empty string.
    EXPECT_EQ(Bodies[JournalApiClient::JOURNAL_LIST_RPC_ID].at(0), R"({"Limit":10,"Cursor":null,"StartTime":0})");

    // The last page: null journals become an empty list, and an empty next cursor becomes no
    // cursor at all, so a caller can stop paging by testing whether there is one.
    Answers[JournalApiClient::JOURNAL_LIST_RPC_ID] = R"({"journals":null,"next_cursor":""})";
    auto last = Journals->ListJournalsAsync(Requests::ListJournalsRequest(10, 0, std::string("page-2")));
    const auto& ended = Await(last);
    ASSERT_FALSE(ended.Failed()) << Message(ended.Exception());
    EXPECT_TRUE(ended.Payload().Entities()->empty());
    EXPECT_FALSE(ended.Payload().NextCursor().has_value());
}

TEST_F(JournalSystemTest, FailedAndGarbageAnswersAreFailedResults)
{
    LogIn(*Kit);
    // The answers are a failing handler, text that is not JSON, a single object where an array is
    // expected, and a category of 2147483648, one above the largest signed 32-bit integer. Garbage
    // must give the same kind of result as a server failure.
    for (const std::string& answer : {std::string("throw"), std::string("not json"), std::string(R"({"id":"j1"})"),
                                      std::string(R"([{"id":"j1","category":2147483648}])")})
    {
        Answers[JournalApiClient::JOURNAL_CLAIM_RPC_ID] = answer;
        auto claiming = Journals->ClaimAsync(Requests::ClaimJournalsRequest(std::string("j1")));
        const auto& claimed = Await(claiming);
        EXPECT_TRUE(Message(claimed.Exception())
                        .starts_with("[JournalApiClient] ClaimJournalsAsync Failed to claim journals. "))
            << answer;
        // A failed result carries no entities at all, which differs from a successful one whose
        // collection is empty.
        EXPECT_FALSE(claimed.Payload().Entity().has_value());
    }
}

TEST_F(JournalSystemTest, RecordsAndRequestsRefuseWhatBreaksARule)
{
    struct Case
    {
        const char* Pointer;
        json Value;
        std::string Expected;
    };
    // Blank text is judged differently by field: a title of one space passes, but an item key of
    // one space is refused. An attachment without a reward is allowed, whereas a reward that is
    // present but empty is not.
    const Case cases[] = {
        {"/title", "", "Journal title cannot be null or empty|title"},
        {"/title", " ", "ok"},
        {"/state", -1, "Journal state cannot be negative|state"},
        {"/category", -1, "Journal category cannot be negative|category"},
        {"/updated_at", nullptr, "Journal UpdatedAt time stamp cannot be null or empty|updatedAt"},
        {"/attachment", json::object(), "ok"},
        {"/attachment/reward",
         {{"items", json::object()}, {"currencies", json::object()}},
         "Reward must contain at least one currency or item.|"},
        {"/attachment/reward/currencies", {{"coin", 0}}, "Currencies contains a non-positive value for key 'coin'.|"},
        {"/attachment/reward/items", {{" ", 1}}, "Items contains an empty or whitespace key.|"},
    };
    for (const Case& test : cases)
    {
        json journal = Journal("j1");
        // Adds the member when the journal lacks it. The currency row therefore keeps the valid
        // feather item and fails only because of the coin amount of 0.
        journal[json::json_pointer(test.Pointer)] = test.Value;
        EXPECT_EQ(Mapped(journal), test.Expected) << test.Pointer;
    }
    // Two faults at once, an empty title and an empty reward, to fix which of them is reported.
    json both = Journal("j1");
    both["title"] = "";
    both["attachment"]["reward"]["items"] = json::object();
    EXPECT_EQ(Mapped(both), "Reward must contain at least one currency or item.|"); // the reward first
    EXPECT_EQ(Mapped(json::object()), "Journal payload is default/empty.|payload");

    using Requests::ReadJournalsRequest;
    // An empty list and a list with an empty id have separate messages. Neither names a parameter,
    // hence nothing after the bar.
    EXPECT_EQ(ArgumentErrorOf([] { ReadJournalsRequest(ReadJournalsRequest::Ids{}); }),
              "IDs list cannot be null or empty.|");
    EXPECT_EQ(ArgumentErrorOf([] { ReadJournalsRequest(ReadJournalsRequest::Ids{std::string("")}); }),
              "IDs list contains null or empty ID strings.|");
    // The typed empty optional selects the constructor for a single id, which reports a missing id
    // with the same text as the list form.
    EXPECT_EQ(ArgumentErrorOf([] { Requests::ClaimJournalsRequest(std::optional<std::string>()); }),
              "IDs list contains null or empty ID strings.|");
    EXPECT_EQ(ArgumentErrorOf([] { Requests::ListJournalsRequest(0, 0); }), "Limit must be greater than zero.|limit");
    EXPECT_EQ(ArgumentErrorOf([] { Requests::ListJournalsRequest(10, -1); }),
              "Start time must be a non-negative value.|startTime");
}

TEST_F(JournalSystemTest, ASlowServerGivesAFailedResultInsteadOfAHang)
{
    // The test logs in and reads through a second kit, made after Client was replaced, and not
    // through the fixture's Kit. The value 0.3 is well below the reply delay of 1.0 set below.
    Client = MakeClient(0.3);
    std::unique_ptr<Core::OmniraSDK> kit = MakeKit();
    LogIn(*kit);
    auto journals = kit->CreateSystem<JournalSystem>();
    TestSupport::LoopbackResponse slow;
    slow.DelaySeconds = 1.0;
    // Two delayed replies are queued for the read path, so a second attempt, should the client
    // make one, would be delayed as well and could not turn the result into a success.
    Server.FailNext(std::string("/v2/rpc/") + JournalApiClient::JOURNAL_READ_RPC_ID, {slow, slow});
    auto reading = journals->ReadAsync(Requests::ReadJournalsRequest(std::string("j1")));
    EXPECT_TRUE(Message(Await(reading).Exception())
                    .starts_with("[JournalApiClient] ReadJournalsAsync Failed to read journals. "));
}

} // namespace JournalSystemTests
