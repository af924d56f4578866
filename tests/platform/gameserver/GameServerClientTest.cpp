/*
 * Drives the HTTP client against a game server on the loopback address and compares both ends:
 * what the returned task holds and what the server recorded as received. Calls start on the test
 * thread and progress while Wait runs the runtime, so a test must wait for a task before reading
 * its result. Failures are provoked by queuing answers with FailNext, which the next requests to
 * that path receive in place of the normal ones. Request counts on the server build up through a
 * test, so later checks compare against a count taken earlier or expect the running total.
 */
#include "platform/gameserver/GameServerClient.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/error/ArgumentException.h"
#include "engine/core/time/DateTime.h"
#include "engine/web/HttpClient.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/InvalidServerAnswerException.h"
#include "support/LoopbackGameServer.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

using Platform::GameServerClient;

namespace
{

class GameServerClientTest : public TestSupport::WebFixture
{
protected:
    // Declared before Client because Client's initialiser calls Options, which reads the port and
    // key from a server that must already exist.
    TestSupport::LoopbackGameServer Server;
    GameServerClient Client{Runtime, Options()};

    // Also the starting point for tests that build their own client: they change a field or two of
    // the returned copy and leave the fixture's Client as it is.
    Platform::GameServerClientOptions Options()
    {
        Platform::GameServerClientOptions options;
        options.Scheme = "http";
        options.Host = "127.0.0.1";
        options.Port = Server.Port();
        options.ServerKey = Server.ServerKey();
        options.TimeoutSeconds = 5.0;
        return options;
    }
    // Succeeds for any finished task, including a faulted or cancelled one, so callers still have
    // to look at the outcome. It is a void function because ASSERT_TRUE needs one; a failed
    // assertion returns from here and not from the calling test.
    template <typename T> void Wait(const Engine::Task<T>& task) { ASSERT_TRUE(RunUntilDone(task)); }
};

} // namespace

TEST_F(GameServerClientTest, ADeviceLoginCreatesTheAccountOnceAndReadsIt)
{
    auto first = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {{"version", "1.0"}});
    Wait(first);
    auto session = first.Result();
    EXPECT_TRUE(session->Created());
    EXPECT_EQ(session->Vars(), (Platform::GameServerSession::Variables{{"version", "1.0"}}));
    // The same device id with the create flag still set finds the existing account: Created is
    // false and the user id matches the first login.
    auto second = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(second);
    EXPECT_FALSE(second.Result()->Created());
    EXPECT_EQ(second.Result()->UserId(), session->UserId());

    auto reading = Client.GetAccountAsync(session, std::nullopt);
    Wait(reading);
    EXPECT_EQ(reading.Result()->UserRecord->Id, session->UserId());
    EXPECT_EQ(reading.Result()->Devices.size(), 1u);

    // A login without the create flag for an unknown device is refused by the server.
    auto unknown = Client.AuthenticateDeviceAsync("device-unknown", std::nullopt, false, {});
    Wait(unknown);
    try
    {
        // The refusal surfaces here and not in Wait: Result rethrows the exception stored in the
        // faulted task.
        unknown.Result();
        ADD_FAILURE() << "an unknown device logged in";
    }
    catch (const Platform::ApiResponseException& error)
    {
        EXPECT_EQ(error.StatusCode(), 404);
    }
}

TEST_F(GameServerClientTest, OutsideValuesAreEscapedIntoTheUrlAndKeysGoOnlyInHeaders)
{
    auto login = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    // Unescaped, the path /v2/rpc/x/../../account would resolve to /v2/account and the rest would
    // become a query. The request count for /v2/account further down shows that this does not
    // happen.
    auto rpc = Client.RpcAsync(login.Result(), "x/../../account?evil=1", std::string("{}"), std::nullopt);
    Wait(rpc);
    EXPECT_TRUE(rpc.IsFaulted());
    // Each value carries a character that would end its own part of the URL. Left alone,
    // "user&limit=9" would add a second limit next to the real limit of 3.
    auto list = Client.ListUsersStorageObjectsAsync(login.Result(), "a/b?c", "user&limit=9", 3, std::string("1&x"),
                                                    std::nullopt);
    Wait(list);

    auto requests = Server.Requests();
    // The login is request 0, so the RPC is 1 and the storage listing is 2. The assertion also
    // guards the indexing that follows.
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[1].Path, "/v2/rpc/x%2F..%2F..%2Faccount%3Fevil%3D1");
    EXPECT_EQ(requests[2].Path, "/v2/storage/a%2Fb%3Fc");
    EXPECT_EQ(requests[2].Query, "user_id=user%26limit%3D9&limit=3&cursor=1%26x");
    EXPECT_EQ(Server.RequestCount("/v2/account"), 0u);
    for (const auto& request : requests)
    {
        // Target is searched for every request, the login included, because both the server key
        // and the session token could leak into a URL and from there into logs.
        EXPECT_EQ(request.Target.find(Server.ServerKey()), std::string::npos);
        EXPECT_EQ(request.Target.find(login.Result()->AuthToken()), std::string::npos);
    }
}

TEST_F(GameServerClientTest, CallsRetryFailuresThatMayPassAsTheirSettingsSay)
{
    using TestSupport::LoopbackResponse;
    // The handler returns its payload, so once the queued failures are used up a request to this
    // path succeeds.
    Server.AddRpc("echo", [](const std::string&, const std::string& payload) { return payload; });
    auto login = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    // 503 is treated as a passing condition and retried, while 400 means the request itself was
    // refused and would fail again.
    const auto busy = LoopbackResponse::Json(R"({"message":"busy"})", 503);
    const auto refused = LoopbackResponse::Json(R"({"message":"bad"})", 400);
    // One row of the retry table. Answers are the failures the server gives first, and Requests is
    // how many times the server must have been asked in total, the first attempt included.
    struct Case
    {
        const char* Name;
        Platform::RetryConfiguration ClientDefault;
        std::optional<Platform::RetryConfiguration> PerCall;
        std::vector<LoopbackResponse> Answers;
        bool Succeeds;
        size_t Requests;
    };
    // The first number of a RetryConfiguration counts attempts, not repeats. With 2 and one queued
    // 503, the second request succeeds; with 2 and two queued 503s, the call fails after two
    // requests. In the third row the client's single attempt would stop at the first 503, but the
    // call's own 3 outlast both and the third request succeeds.
    const Case cases[] = {
        {"one attempt by default", {}, std::nullopt, {busy}, false, 1},
        {"the client's default applies", {2, 0.1, 1.0}, std::nullopt, {busy}, true, 2},
        {"the call's own settings win",
         {1, 0.1, 1.0},
         Platform::RetryConfiguration{3, 0.1, 1.0},
         {busy, busy},
         true,
         3},
        {"attempts run out", {}, Platform::RetryConfiguration{2, 0.1, 1.0}, {busy, busy}, false, 2},
        {"a refusal is not retried", {}, Platform::RetryConfiguration{3, 0.1, 1.0}, {refused}, false, 1},
    };
    for (const Case& c : cases)
    {
        // The default retry belongs to a client's options, so each row needs a client of its own.
        // The session from the fixture's login is shared by all of them.
        Platform::GameServerClientOptions options = Options();
        options.DefaultRetry = c.ClientDefault;
        GameServerClient client{Runtime, options};
        size_t before = Server.RequestCount("/v2/rpc/echo");
        // Every row makes at least as many requests as it queues failures, so none is left over to
        // upset the next row. Keep that true when adding rows.
        Server.FailNext("/v2/rpc/echo", c.Answers);
        auto rpc = client.RpcAsync(login.Result(), "echo", std::string("{}"), c.PerCall);
        Wait(rpc);
        EXPECT_EQ(!rpc.IsFaulted(), c.Succeeds) << c.Name;
        EXPECT_EQ(Server.RequestCount("/v2/rpc/echo") - before, c.Requests) << c.Name;
    }

    // The pause runs on the runtime's clock, and the call's token ends it.
    Server.FailNext("/v2/rpc/echo", {busy});
    size_t before = Server.RequestCount("/v2/rpc/echo");
    auto waiting =
        Client.RpcAsync(login.Result(), "echo", std::string("{}"), Platform::RetryConfiguration{2, 30.0, 30.0});
    // Waits until the first attempt has reached the server, so that the frames that follow fall
    // after it and not before the call was sent.
    ASSERT_TRUE(RunUntil([&] { return Server.RequestCount("/v2/rpc/echo") - before == 1; }));
    Frames(10);
    EXPECT_FALSE(waiting.IsCompleted());
    // One frame that moves the clock by the whole 30 second pause lets the second attempt go out
    // without any real waiting.
    Frame(30.0f);
    Wait(waiting);
    EXPECT_FALSE(waiting.IsFaulted());
    EXPECT_EQ(Server.RequestCount("/v2/rpc/echo") - before, 2u);

    Engine::CancellationTokenSource cancel;
    Server.FailNext("/v2/rpc/echo", {busy});
    auto cancelled = Client.RpcAsync(login.Result(), "echo", std::string("{}"),
                                     Platform::RetryConfiguration{2, 30.0, 30.0}, cancel.Token());
    // Gives the call time to receive its 503 and enter the pause, so that the cancel ends a
    // waiting retry. The task must then end as cancelled; with no cancel it would still have up to
    // 30 seconds to wait.
    Frames(30);
    cancel.Cancel();
    Wait(cancelled);
    EXPECT_TRUE(cancelled.IsCanceled());
}

TEST_F(GameServerClientTest, AutomaticRefreshRenewsASessionAboutToExpireInPlace)
{
    // The server's tokens expire by real time, so the client's pretended time has to begin at the
    // real now. Adding Clock.Now lets the test move it forward at will.
    const double start = Engine::DateTime::UtcNow().ToUnixSeconds();
    Platform::GameServerClientOptions options = Options();
    options.AutoRefreshSession = true;
    options.UnixNow = [this, start] { return start + Clock.Now(); };
    GameServerClient client{Runtime, options};
    auto login = client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    // Holds the same session object the client works on. The first token is copied out as a string
    // because the refresh replaces it inside that object.
    const auto session = login.Result();
    const std::string firstToken = session->AuthToken();

    // Far from expiry: no refresh.
    auto fresh = client.GetAccountAsync(session, std::nullopt);
    Wait(fresh);
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 0u);

    // Within the margin: one refresh, shared by overlapping calls, then the calls with the new token.
    Clock.Advance(3600.0 - 100.0);
    // Both calls start before either is waited for, so they overlap: about 100 of the token's 3600
    // seconds remain, and both find the session due for renewal.
    auto due = client.GetAccountAsync(session, std::nullopt);
    auto alongside = client.GetAccountAsync(session, std::nullopt);
    Wait(due);
    Wait(alongside);
    EXPECT_FALSE(due.IsFaulted());
    EXPECT_FALSE(alongside.IsFaulted());
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 1u);
    // The new token shows up through the pointer obtained at login, so callers holding a session
    // need not fetch it again after a refresh.
    EXPECT_NE(session->AuthToken(), firstToken);
    EXPECT_EQ(session->UserId(), login.Result()->UserId());

    // A refresh the server refuses: a session still valid goes out as it is, an expired one fails.
    // (The renewed token lasts an hour from the real now, so the fake now is within its margin.)
    Server.RevokeRefreshTokens();
    // The pretended time is about 3500 seconds past the start, and the renewed token ends about
    // 3600 past it. The client tries a refresh, is refused, and sends the call with the token it
    // has.
    auto stillValid = client.GetAccountAsync(session, std::nullopt);
    Wait(stillValid);
    EXPECT_FALSE(stillValid.IsFaulted());
    // Moves the pretended time to about 3700 seconds, past the token's end. The refresh is refused
    // again, and now there is no valid token to fall back on.
    Clock.Advance(200.0);
    auto expired = client.GetAccountAsync(session, std::nullopt);
    Wait(expired);
    EXPECT_TRUE(expired.IsFaulted());
    // One refresh that worked plus two that were refused: a refused attempt counts as a request
    // too, and is made anew for the next call.
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 3u);

    // Logout never refreshes, and a client with the refresh off sends the session as it is.
    GameServerClient plain{Runtime, Options()};
    // The session is expired by the other client's clock at this point, so a refresh would be due
    // if this client, or the logout after it, performed one. The count staying at 3 shows that
    // neither does.
    auto reading = plain.GetAccountAsync(session, std::nullopt);
    Wait(reading);
    auto logout = client.SessionLogoutAsync(session);
    Wait(logout);
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 3u);
}

TEST_F(GameServerClientTest, AnswersOfTheWrongShapeFailAsInvalidAnswersAndServerTextStaysOut)
{
    using TestSupport::LoopbackResponse;
    auto login = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    // A properly formed token, so that in the row using it the "created" flag is the only thing
    // wrong with the answer.
    const std::string token = Server.MakeAuthToken(login.Result()->UserId(), 3600.0);
    // The start of a storage object with sound fields, left open after a comma. A row appends one
    // bad field and the closing brackets, so the reported fault can only be that field.
    const std::string object = R"({"collection":"c","key":"k","value":"{}","version":"1","user_id":"u",)";
    // One row of malformed answers: Path decides which call is made, and Reported is a fragment
    // the exception's message must contain.
    struct Case
    {
        const char* Name;
        const char* Path;
        std::string Answer;
        const char* Reported;
    };
    // The answers are sent as successful responses, so the client's own reading has to catch the
    // fault. For the range row, 3000000000 is a whole number but lies above 2147483647, the
    // largest signed 32-bit value.
    const Case cases[] = {
        {"a flag that is text", "/v2/account/authenticate/device", R"({"token":")" + token + R"(","created":"yes"})",
         "\"created\" is not true or false"},
        {"a token that is a number", "/v2/account/authenticate/device", R"({"token":5})", "\"token\" is not a text"},
        {"a 32-bit field past its range", "/v2/storage",
         R"({"objects":[)" + object + R"("permission_read":3000000000}]})", "\"permission_read\" is out of range"},
        {"a fraction where a whole number belongs", "/v2/storage",
         R"({"objects":[)" + object + R"("permission_write":1.5}]})", "\"permission_write\" is not a whole number"},
        {"a list that is an object", "/v2/storage", R"({"objects":{}})", "\"objects\" is not a list"},
        {"a list item that is not an object", "/v2/storage", R"({"objects":[7]})",
         "An entry of \"objects\" is not an object"},
        {"not JSON", "/v2/storage", "{\"objects\":[", "is not JSON"},
    };
    for (const Case& c : cases)
    {
        Server.FailNext(c.Path, {LoopbackResponse::Json(c.Answer)});
        // The two branches wait for tasks of different result types. Keeping just the exception
        // lets one set of handlers check both.
        std::exception_ptr failure;
        // Wrapped in std::string to compare the text; comparing two char pointers would compare
        // addresses.
        if (std::string(c.Path) == "/v2/storage")
        {
            auto reading = Client.ReadStorageObjectsAsync(login.Result(), {{"c", "k", "u", ""}}, std::nullopt);
            Wait(reading);
            failure = reading.IsFaulted() ? reading.Exception() : nullptr;
        }
        else
        {
            auto again = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
            Wait(again);
            failure = again.IsFaulted() ? again.Exception() : nullptr;
        }
        // Stops before the rethrow, since rethrowing a null exception pointer is undefined. A null
        // here means that the malformed answer was accepted.
        ASSERT_TRUE(failure) << c.Name;
        try
        {
            std::rethrow_exception(failure);
        }
        catch (const Platform::InvalidServerAnswerException& error)
        {
            // The message is included in the failure output, so a changed wording can be told
            // apart from a wrong field.
            EXPECT_NE(std::string(error.what()).find(c.Reported), std::string::npos) << c.Name << ": " << error.what();
        }
        catch (const std::exception& error)
        {
            // This wider handler must come after the specific one. It turns a parser's or
            // library's own exception type into a named failure for that row and lets the
            // remaining rows run.
            ADD_FAILURE() << c.Name << " escaped as " << typeid(error).name() << ": " << error.what();
        }
    }

    // An error page that is not the server's shape is told by status and length, never by its text.
    Server.FailNext("/v2/account", {LoopbackResponse::Text("<html>proxy secret-internal-host</html>", 502)});
    // The page is 39 characters long, which is the length expected in the message. Changing the
    // text means changing that number.
    auto reading = Client.GetAccountAsync(login.Result(), std::nullopt);
    Wait(reading);
    try
    {
        reading.Result();
        ADD_FAILURE() << "an error page was read as an account";
    }
    catch (const Platform::ApiResponseException& error)
    {
        EXPECT_EQ(error.StatusCode(), 502);
        EXPECT_EQ(std::string(error.what()).find("secret-internal-host"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("39 bytes"), std::string::npos) << error.what();
    }

    // A value that is not UTF-8 is refused before anything is sent.
    size_t before = Server.Requests().size();
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The error arrives through the task
    // like any other failure, and the unchanged request count shows that it was raised locally.
    auto broken = Client.AuthenticateDeviceAsync("device-\xff\xfe", std::nullopt, true, {});
    Wait(broken);
    EXPECT_THROW(broken.Result(), Engine::ArgumentException);
    EXPECT_EQ(Server.Requests().size(), before);
}

TEST_F(GameServerClientTest, TournamentsAreJoinedWrittenRankedAndListed)
{
    Server.AddTournament("Base Tournament", {{"category", 2}, {"next_reset", 1900000000}, {"metadata", "{\"a\":1}"}});
    Server.AddTournament("Other", {{"category", 9}});
    // The rivals' scores run from 1000 down to 450 in steps of 50. The player's 725 falls between
    // rival5 with 750 and rival6 with 700, which makes it seventh.
    for (int i = 0; i < 12; ++i)
        Server.PutTournamentRecord("Base Tournament", "rival" + std::to_string(i), "Rival" + std::to_string(i),
                                   1000 - i * 50);
    auto login = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    auto session = login.Result();

    auto joining = Client.JoinTournamentAsync(session, "Base Tournament", std::nullopt);
    Wait(joining);
    EXPECT_TRUE(joining.IsCompleted() && !joining.IsFaulted());
    EXPECT_TRUE(Server.TournamentMembers("Base Tournament").count(session->UserId()));

    // No override leaves it to the tournament's own operator (best): a lower second score does not replace the first.
    auto writing = Client.WriteTournamentRecordAsync(session, "Base Tournament", 725, 0, std::nullopt,
                                                     Platform::LeaderboardOperator::NoOverride, std::nullopt);
    Wait(writing);
    // Score and Rank are texts in the record, so they are compared with strings.
    EXPECT_EQ(writing.Result().Score, "725");
    EXPECT_EQ(writing.Result().Rank, "7");
    EXPECT_EQ(writing.Result().OwnerId, session->UserId());
    // The answer to a write carries the record as it stands afterwards, so a score of 10 still
    // comes back as 725.
    auto lower = Client.WriteTournamentRecordAsync(session, "Base Tournament", 10, 0, std::nullopt,
                                                   Platform::LeaderboardOperator::NoOverride, std::nullopt);
    Wait(lower);
    EXPECT_EQ(lower.Result().Score, "725");

    // The owner's record is returned in a list of its own, so the player at rank 7 is found even
    // though the page ends at rank 5.
    auto top = Client.ListTournamentRecordsAsync(session, "Base Tournament", {session->UserId()}, std::nullopt, 5,
                                                 std::nullopt, std::nullopt);
    Wait(top);
    ASSERT_EQ(top.Result().Records.size(), 5u);
    EXPECT_EQ(top.Result().Records[0].Username, "Rival0");
    EXPECT_EQ(top.Result().Records[0].Rank, "1");
    ASSERT_EQ(top.Result().OwnerRecords.size(), 1u);
    EXPECT_EQ(top.Result().OwnerRecords[0].Rank, "7");
    EXPECT_EQ(top.Result().NextCursor, "5");
    // Continues from the cursor of the first page, so it begins at rank 6 with no overlap and no
    // gap. The player is not asked for separately this time.
    auto next = Client.ListTournamentRecordsAsync(session, "Base Tournament", {}, std::nullopt, 5,
                                                  top.Result().NextCursor, std::nullopt);
    Wait(next);
    ASSERT_EQ(next.Result().Records.size(), 5u);
    EXPECT_EQ(next.Result().Records[0].Rank, "6");

    auto around = Client.ListTournamentRecordsAroundOwnerAsync(session, "Base Tournament", session->UserId(),
                                                               std::nullopt, 3, std::nullopt, std::nullopt);
    Wait(around);
    ASSERT_EQ(around.Result().Records.size(), 3u);
    // With three records asked for, the owner sits in the middle, with one neighbour on either
    // side.
    EXPECT_EQ(around.Result().Records[1].OwnerId, session->UserId());

    auto listing =
        Client.ListTournamentsAsync(session, 0, 3, std::nullopt, std::nullopt, 1, std::nullopt, std::nullopt);
    Wait(listing);
    ASSERT_EQ(listing.Result().Tournaments.size(), 1u);
    const Platform::Tournament& tournament = listing.Result().Tournaments[0];
    EXPECT_EQ(tournament.Id, "Base Tournament");
    EXPECT_EQ(tournament.Category, 2);
    // Twelve rivals and the player. The player's second write did not add another entry.
    EXPECT_EQ(tournament.Size, 13);
    EXPECT_EQ(tournament.NextReset, 1900000000);
    EXPECT_EQ(tournament.Metadata, "{\"a\":1}");
    // The id is escaped into the path.
    EXPECT_EQ(Server.RequestCount("/v2/tournament/Base%20Tournament/join"), 1u);

    // A write to a tournament the server does not hold is refused.
    auto missing = Client.WriteTournamentRecordAsync(session, "Nope", 1, 0, std::nullopt,
                                                     Platform::LeaderboardOperator::NoOverride, std::nullopt);
    Wait(missing);
    // The refusal is an answer in the server's normal error form, so it must come back as
    // ApiResponseException and not as an invalid answer.
    EXPECT_THROW(missing.Result(), Platform::ApiResponseException);
}

TEST_F(GameServerClientTest, TournamentAnswersOfTheWrongShapeFailAsInvalidAnswers)
{
    using TestSupport::LoopbackResponse;
    Server.AddTournament("T", {});
    auto login = Client.AuthenticateDeviceAsync("device-123456", std::nullopt, true, {});
    Wait(login);
    // Pairs of an answer and a message fragment. The faults sit at different depths: a field
    // inside a record, a list as a whole, an entry of a list, and the outermost value, which has
    // to be an object.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"records":[{"owner_id":"u","rank":3}]})", "\"rank\" is not a text"},
        {R"({"owner_records":7})", "\"owner_records\" is not a list"},
        {R"({"records":["x"]})", "An entry of \"records\" is not an object"},
        {R"([1])", "not an object"},
    };
    for (const auto& [answer, reported] : cases)
    {
        // One answer is queued and one call uses it up, so the rows stay independent of each
        // other.
        Server.FailNext("/v2/tournament/T", {LoopbackResponse::Json(answer)});
        auto listing =
            Client.ListTournamentRecordsAsync(login.Result(), "T", {}, std::nullopt, 10, std::nullopt, std::nullopt);
        Wait(listing);
        try
        {
            // Must throw. An answer that is read without complaint reaches the next statement,
            // which reports it, and the loop goes on.
            listing.Result();
            ADD_FAILURE() << answer;
        }
        catch (const Platform::InvalidServerAnswerException& error)
        {
            EXPECT_NE(std::string(error.what()).find(reported), std::string::npos) << error.what();
        }
    }
    // The same checks for the tournament listing. A tournament without an id is refused outright
    // and not returned with a blank one, and a size of 5000000000 is too large for 32 bits.
    const std::pair<const char*, const char*> listings[] = {
        {R"({"tournaments":[{"id":"T","next_reset":"soon"}]})", "\"next_reset\" is not a whole number"},
        {R"({"tournaments":[{"title":"no id"}]})", "has no \"id\""},
        {R"({"tournaments":[{"id":"T","size":5000000000}]})", "\"size\" is out of range"},
    };
    for (const auto& [answer, reported] : listings)
    {
        // Queued on the listing's own path, without a tournament id, unlike the records path used
        // above.
        Server.FailNext("/v2/tournament", {LoopbackResponse::Json(answer)});
        auto listing = Client.ListTournamentsAsync(login.Result(), 0, 3, std::nullopt, std::nullopt, 1, std::nullopt,
                                                   std::nullopt);
        Wait(listing);
        try
        {
            listing.Result();
            ADD_FAILURE() << answer;
        }
        catch (const Platform::InvalidServerAnswerException& error)
        {
            EXPECT_NE(std::string(error.what()).find(reported), std::string::npos) << error.what();
        }
    }
}
