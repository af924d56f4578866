/*
 * Covers submitting scores and listing leaderboards and their records. Submissions go through the
 * platform's own record write, so that test inspects the records the server stored, while the two
 * lists go through procedures that the fixture answers with text chosen by the test. Boards and
 * records have separate payload types and rules, hence the two mapping helpers that run without a
 * server. The call tests need a logged-in kit, and one submission is made before logging in on
 * purpose, to show that it is refused and writes nothing.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardSystem.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardApiClient.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Responses/LeaderboardEntityMapper.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace LeaderboardSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::LeaderboardSystem;
using nlohmann::json;

namespace
{

// A valid board that sorts in descending order, -1, and has its reset, start and end times at 0. A
// row can then raise a single time and see how it is compared with the others.
json Board(const std::string& id)
{
    json board = json::parse(R"({"sort_order":-1,"operator":1,"metadata":{"season":1},
        "previous_reset":0,"next_reset":0,"start_time":0,"end_time":0})");
    board["id"] = id;
    return board;
}

// The score "abc" and the expiry "never" are deliberately neither a number nor a date. The mapper
// passes such fields on as text without parsing them.
json Record()
{
    return json::parse(R"({"leaderboard_id":"weekly","create_time":"2026-01-01T00:00:00Z","expiry_time":"never",
        "max_num_score":3,"metadata":"{}","num_score":1,"owner_id":"u1","rank":"1","score":"abc","subscore":"0",
        "update_time":"2026-01-01T00:00:00Z","username":"wren"})");
}

class LeaderboardSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    std::shared_ptr<LeaderboardSystem> Boards;
    // Reply text for the two list procedures, by id. Submissions do not use it, as they do not go
    // through a procedure registered here.
    std::map<std::string, std::string> Answers;
    // Request bodies by procedure id in order of arrival, which lets a test compare the exact JSON
    // sent.
    std::map<std::string, std::vector<std::string>> Bodies;

    void SetUp() override
    {
        Boards = Kit->CreateSystem<LeaderboardSystem>();
        // Both procedures share this body. The closure owns a copy of its id and looks the answer
        // up when called, so a loop can change the answer before each request.
        for (const char* id :
             {LeaderboardApiClient::LEADERBOARD_LIST_RPC, LeaderboardApiClient::LEADERBOARD_RECORDS_RPC})
            Server.AddRpc(id,
                          [this, id = std::string(id)](const std::string&, const std::string& payload)
                          {
                              Bodies[id].push_back(payload);
                              if (Answers[id] == "throw")
                                  throw std::runtime_error("leaderboard store down");
                              return Answers[id];
                          });
    }

    // Parses and maps one board without any request, and returns "ok" or the message and parameter
    // name separated by a bar.
    std::string MappedBoard(const json& board)
    {
        try
        {
            Responses::LeaderboardEntityMapper().MapToLeaderboardEntity(Models::LeaderboardPayload::FromJson(board));
            return "ok";
        }
        catch (const Engine::ArgumentException& error)
        {
            return error.BareMessage() + "|" + error.ParamName();
        }
    }
    // The same for a record, through its own payload type and mapper method. An exception other
    // than ArgumentException is not caught and fails the test.
    std::string MappedRecord(const json& record)
    {
        try
        {
            Responses::LeaderboardEntityMapper().MapToLeaderboardRecordEntity(
                Models::LeaderboardRecordPayload::FromJson(record));
            return "ok";
        }
        catch (const Engine::ArgumentException& error)
        {
            return error.BareMessage() + "|" + error.ParamName();
        }
    }
};

} // namespace

TEST_F(LeaderboardSystemTest, SubmitsAScoreThroughTheRecordWriteAndReportsARefusalAsOne)
{
    using Requests::SubmitLeaderboardRecordRequest;
    // The board exists before the first attempt, so the empty record list after it can only mean
    // that the missing session stopped the write.
    Server.AddLeaderboard("weekly");
    auto early = Boards->SubmitLeaderboardRecordAsync(SubmitLeaderboardRecordRequest(std::string("weekly"), 5));
    EXPECT_TRUE(
        Message(Await(early).Exception())
            .starts_with("Session is invalid or expired for [LeaderboardApiClient]. SubmitLeaderboardRecordAsync: "));
    EXPECT_TRUE(Server.LeaderboardRecords("weekly").empty());

    LogIn(*Kit);
    // Extreme values on purpose: the largest signed 64-bit score and a negative subscore, with
    // metadata and an operator, to show that each arrives unchanged.
    auto submitting = Boards->SubmitLeaderboardRecordAsync(SubmitLeaderboardRecordRequest(
        std::string("weekly"), INT64_MAX, -5, std::string(R"({"bird":"wren"})"), Platform::LeaderboardOperator::Best));
    const auto& submitted = Await(submitting);
    ASSERT_FALSE(submitted.Failed()) << Message(submitted.Exception());
    auto records = Server.LeaderboardRecords("weekly");
    ASSERT_EQ(records.size(), 1u);
    const json& record = records.begin()->second;
    // The score travels as a string. A JSON reader that stores numbers as doubles could not hold
    // 9223372036854775807 exactly, since doubles are exact for whole numbers only up to 2^53.
    EXPECT_EQ(record["score"], "9223372036854775807");
    EXPECT_EQ(record["subscore"], "-5");
    EXPECT_EQ(record["operator"], 1);
    EXPECT_EQ(record["metadata"], R"({"bird":"wren"})");

    // A board the server does not have: the refusal carries its own text, after one write.
    auto refused = Boards->SubmitLeaderboardRecordAsync(SubmitLeaderboardRecordRequest(std::string("monthly"), 1));
    EXPECT_TRUE(
        Message(Await(refused).Exception())
            .starts_with("[LeaderboardApiClient] SubmitLeaderboardRecordAsync The server refused the record: "));
    EXPECT_EQ(Server.RequestCount("/v2/leaderboard/monthly"), 1u);

    Engine::CancellationTokenSource cts;
    // Cancelled before the call begins. The kit is logged in and the board exists, so the
    // cancellation is the only reason for this submission to fail.
    cts.Cancel();
    auto cancelled =
        Boards->SubmitLeaderboardRecordAsync(SubmitLeaderboardRecordRequest(std::string("weekly"), 1), cts.Token());
    EXPECT_TRUE(Message(Await(cancelled).Exception())
                    .starts_with("[LeaderboardApiClient] SubmitLeaderboardRecordAsync request was canceled: "));
}

TEST_F(LeaderboardSystemTest, ListsBoardsWithTheCursorAndRecordsInTheServersOrder)
{
    LogIn(*Kit);
    // A board that never resets has both reset times 0; duplicates stay.
    Answers[LeaderboardApiClient::LEADERBOARD_LIST_RPC] =
        json{{"data", json::array({Board("weekly"), Board("weekly")})}, {"next_cursor", "more"}}.dump();
    auto listing = Boards->ListLeaderboardsAsync(Requests::ListLeaderboardsRequest(2, std::string("first")));
    const auto& listed = Await(listing);
    ASSERT_FALSE(listed.Failed()) << Message(listed.Exception());
    // Both boards have the id "weekly" and both are kept, because the result is a list in the
    // server's order and not a map by id.
    EXPECT_EQ(listed.Payload().Entities()->size(), 2u);
    EXPECT_EQ(listed.Payload().NextCursor(), "more");
    EXPECT_EQ((*listed.Payload().Entities())[0].Metadata()->at("season"), 1);
    EXPECT_EQ(Bodies[LeaderboardApiClient::LEADERBOARD_LIST_RPC].at(0), R"({"limit":2,"cursor":"first"})");

    json second = Record();
    // Only the owner differs, which is what lets the check below tell the second record from the
    // first and so confirm the order.
    second["owner_id"] = "u2";
    Answers[LeaderboardApiClient::LEADERBOARD_RECORDS_RPC] = json{{"records", json::array({Record(), second})}}.dump();
    auto records =
        Boards->ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest(std::string("weekly"), 5));
    const auto& got = Await(records);
    ASSERT_FALSE(got.Failed()) << Message(got.Exception());
    ASSERT_EQ(got.Payload().Entity()->size(), 2u);
    EXPECT_EQ((*got.Payload().Entity())[0].Score(), "abc");
    EXPECT_EQ((*got.Payload().Entity())[1].OwnerId(), "u2");
    EXPECT_EQ(Bodies[LeaderboardApiClient::LEADERBOARD_RECORDS_RPC].at(0), R"({"limit":5,"id":"weekly"})");

    // A null list of records gives an empty collection and not an error.
    Answers[LeaderboardApiClient::LEADERBOARD_RECORDS_RPC] = R"({"records":null})";
    auto none = Boards->ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest(std::string("weekly"), 5));
    EXPECT_TRUE(Await(none).Payload().Entity()->empty());

    // A failing handler, an array where an object belongs, an object where the data array belongs,
    // and a sort order of 4294967296, which is 2^32 and does not fit in 32 bits. All four must end
    // in the same error prefix.
    for (const std::string& answer : {std::string("throw"), std::string("[]"), std::string(R"({"data":{}})"),
                                      std::string(R"({"data":[{"sort_order":4294967296}]})")})
    {
        Answers[LeaderboardApiClient::LEADERBOARD_LIST_RPC] = answer;
        auto failing = Boards->ListLeaderboardsAsync(Requests::ListLeaderboardsRequest(1));
        const auto& failed = Await(failing);
        EXPECT_TRUE(Message(failed.Exception())
                        .starts_with("[LeaderboardApiClient] ListLeaderboardsAsync Failed to list leaderboards. "))
            << answer;
        EXPECT_FALSE(failed.Payload().Entities().has_value());
    }
}

TEST_F(LeaderboardSystemTest, RecordsAndRequestsRefuseWhatBreaksARule)
{
    struct Case
    {
        const char* Pointer;
        json Value;
        std::string Expected;
    };
    // The reset rule compares the two times: 5 before a next reset of 0 is refused, 0 and 1 pass,
    // and the unchanged pair of zeros passes as well. A sort order of 0 is refused because only 1
    // and -1 are valid.
    const Case boards[] = {
        {"/sort_order", 0, "Leaderboard sort order must be either 1 (ascending) or -1 (descending).|sortOrder"},
        {"/sort_order", 1, "ok"},
        {"/id", "  ", "Leaderboard ID cannot be null or empty.|"},
        {"/previous_reset", 5, "LeaderboardPprevious reset time must be less than next reset time.|"},
        {"/next_reset", 1, "ok"},
        {"/start_time", 10, "ok"}, // after the end time: not compared
        {"/end_time", -1, "Leaderboard end time cannot be negative.|endTime"},
        {"/metadata", json::array({1}), "ok"},
    };
    for (const Case& test : boards)
    {
        json board = Board("weekly");
        board[json::json_pointer(test.Pointer)] = test.Value;
        EXPECT_EQ(MappedBoard(board), test.Expected) << test.Pointer;
    }
    EXPECT_EQ(MappedBoard(json::object()), "LeaderboardPayload cannot be null/default.|payload");
    // With one field set the payload no longer counts as empty, so it passes the check above and
    // is stopped by the missing id.
    EXPECT_EQ(MappedBoard({{"metadata", 1}}), "Leaderboard ID cannot be null or empty.|");

    const Case records[] = {
        {"/username", "   ", "Leaderboard username cannot be null or whitespace.|"},
        {"/max_num_score", -1, "Leaderboard maxNumScore cannot be negative.|maxNumScore"},
        {"/rank", nullptr, "Leaderboard rank cannot be null or whitespace.|"},
    };
    for (const Case& test : records)
    {
        json record = Record();
        record[json::json_pointer(test.Pointer)] = test.Value;
        // The row for the negative count also loses its owner, yet the count is still the error
        // expected, so a missing owner must not be reported in its place. In the other rows the
        // owner is assigned back to itself. The std::string makes this compare text and not
        // pointer addresses.
        record["owner_id"] = test.Pointer == std::string("/max_num_score") ? json(nullptr) : record["owner_id"];
        EXPECT_EQ(MappedRecord(record), test.Expected) << test.Pointer;
    }
    EXPECT_EQ(MappedRecord(json::object()), "LeaderboardRecordPayload cannot be null/default.|payload");

    using namespace Requests;
    EXPECT_EQ(ArgumentErrorOf([] { ListLeaderboardsRequest(0); }),
              "Leaderboard request limit value must be greater than zero.|");
    // An id made only of spaces is refused in the same way as an empty one.
    EXPECT_EQ(ArgumentErrorOf([] { ListLeaderboardRecordsRequest(std::string("   "), 1); }),
              "Leaderboard ID cannot be null or empty.|leaderboardId");
    EXPECT_EQ(ArgumentErrorOf([] { ListLeaderboardRecordsRequest(std::string("w"), 0); }),
              "Limit must be a positive integer.|limit");
    // The score must not be negative, but the subscore may be: the next check passes -5 as the
    // subscore with a score of 0 and expects no error.
    EXPECT_EQ(ArgumentErrorOf([] { SubmitLeaderboardRecordRequest(std::string("w"), -1); }),
              "Leaderboard record score cannot be negative.|");
    EXPECT_EQ(ArgumentErrorOf([] { SubmitLeaderboardRecordRequest(std::string("w"), 0, -5); }), "no error");
}

} // namespace LeaderboardSystemTests
