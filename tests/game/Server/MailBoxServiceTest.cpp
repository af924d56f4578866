/*
 * Runs the mailbox service against a loopback server and checks which letters it keeps, what it
 * announces and how a claim deletes a letter. Letters reach the service in two ways, as a push
 * over the socket or in the listing a new session asks for, and the tests switch the network off
 * and on to tell these apart. LogIn records the ids of received and deleted letters as events
 * arrive, while Held reads the service's present list. Everything runs on the fixture's frames, so
 * each result is waited for before it is checked.
 */
#include "Server/Services/MailBoxService.h"

#include "game/Server/OnlineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using Skyvarn::Server::Core::LoginState;

constexpr const char* RewardContent =
    R"({"reward":{"reward_type":"MoneyOnly","money_amount":500,"skin_amount":0},"top":5,"rank":2,"score":1200,"message":"x"})";

// A letter the mailbox accepts as long as the code is in range. The tests spoil one field at a
// time, so a refusal has a single cause.
nlohmann::ordered_json Letter(int code, std::string id, std::string content = RewardContent)
{
    return {{"id", std::move(id)}, {"subject", "Tournament"}, {"content", std::move(content)},
            {"code", code},        {"sender_id", ""},         {"create_time", "2026-12-01T10:00:00Z"},
            {"persistent", true}};
}

// The mailbox as the game composes it, on a loopback server that holds the player's notifications.
class MailBoxServiceTest : public TestSupport::OnlineFixture
{
protected:
    std::vector<std::string> Received, Deleted;
    std::string UserId;

    void LogIn()
    {
        Start();
        // Subscribed before the login is waited for, so letters that come with the first session
        // are recorded too.
        Mail().OnNotificationRecieved.Subscribe([this](const MailNotificationPayload& letter)
                                                { Received.push_back(letter.Id); });
        Mail().OnNotificationDeleted.Subscribe([this](const MailNotificationPayload& letter)
                                               { Deleted.push_back(letter.Id); });
        ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }));
        // The id is known only once there is a session, and the server files its letters under it.
        UserId = Sessions().Session()->UserId();
    }
    MailBoxService& Mail() { return Container->Resolve<MailBoxService>(); }
    std::vector<std::string> Held()
    {
        std::vector<std::string> ids;
        for (const MailNotificationPayload& letter : Mail().MailList())
            ids.push_back(letter.Id);
        return ids;
    }
    // Both waits are needed. Without the one for Terminated, the wait for Successful would be met
    // at once by the old session and no new listing would follow.
    void Reconnect()
    {
        Reachability.Reachable = false;
        ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Terminated; }));
        Reachability.Reachable = true;
        ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }));
    }
};

TEST_F(MailBoxServiceTest, AListingKeepsTheServersRewardLettersAndDropsTheRest)
{
    LogIn();
    // Codes 999 and 1003 lie just outside the range that is kept, 1000 to 1002. The three spoiled
    // letters below have a code inside it, so they are dropped for their sender, their date or
    // their content.
    Server.PutNotification(UserId, Letter(999, "low"));
    Server.PutNotification(UserId, Letter(1000, "a"));
    Server.PutNotification(UserId, Letter(1001, "b"));
    Server.PutNotification(UserId, Letter(1003, "high"));
    nlohmann::ordered_json fromPlayer = Letter(1002, "forged");
    fromPlayer["sender_id"] = "some-player";
    Server.PutNotification(UserId, fromPlayer);
    nlohmann::ordered_json undated = Letter(1002, "undated");
    undated["create_time"] = "yesterday";
    Server.PutNotification(UserId, undated);
    Server.PutNotification(UserId, Letter(1002, "garbled", "{not json"));
    Server.PutNotification(UserId, Letter(1002, "c"));
    // The pushes went out over the socket already; the next session's listing brings them all again.
    ASSERT_TRUE(RunUntil([&] { return Received.size() == 3; }));
    Reconnect();
    // The first request belongs to the login and the second to the reconnect. The count only shows
    // that the request has arrived, so the frames after it let the answer be handled.
    ASSERT_TRUE(RunUntil([&] { return Server.RequestCount("/v2/notification") >= 2; }));
    Frames(30);

    EXPECT_EQ(Held(), (std::vector<std::string>{"a", "b", "c"}));
    // Still three entries after the second listing: a letter already held is not announced again.
    EXPECT_EQ(Received, (std::vector<std::string>{"a", "b", "c"}));
    // Five letters are dropped each time but only three of them leave this line, so the push and
    // the listing together make six.
    EXPECT_EQ(Log.Count("ERROR:: Couldn't create LetterMessagePayload: "), 6) << "three refused letters, twice";
    EXPECT_TRUE(Log.Contains("Unable to parse CreateTime from notification."));
    const MailNotificationPayload& first = Mail().MailList()[0];
    EXPECT_EQ(first.Content.reward, RewardPayload("MoneyOnly", 500, 0));
    EXPECT_EQ(first.Content.top, 5);
    EXPECT_EQ(first.Content.rank, 2);
    EXPECT_EQ(first.Content.score, 1200);
    EXPECT_EQ(first.Content.message, "x");
    EXPECT_EQ(first.Code, 1000);
    EXPECT_TRUE(first.Persistent);
    EXPECT_FALSE(first.UserID);
}

TEST_F(MailBoxServiceTest, AnAmountPastSixtyFourBitsDropsTheLetterInsteadOfWrappingIt)
{
    LogIn();
    // Takes the amount as text, so its digits reach the JSON exactly as written and no C++ integer
    // type limits them.
    auto reward = [](const char* money)
    {
        return std::string(R"({"reward":{"reward_type":"MoneyOnly","money_amount":)") + money +
               R"(,"skin_amount":0},"top":5,"rank":2,"score":1,"message":"x"})";
    };
    // The first amount is 2^64 - 1, which would turn into -1 if it were forced into a signed
    // 64-bit number. The second is 2^63 - 1, the largest that fits, and must come through
    // unchanged.
    Server.PutNotification(UserId, Letter(1000, "wraps", reward("18446744073709551615")));
    Server.PutNotification(UserId, Letter(1000, "largest", reward("9223372036854775807")));
    ASSERT_TRUE(RunUntil([&] { return Received.size() == 1; }));
    Frames(10);
    EXPECT_EQ(Held(), std::vector<std::string>{"largest"});
    EXPECT_EQ(Mail().MailList()[0].Content.reward.MoneyAmount(), INT64_MAX);
    EXPECT_EQ(
        Log.Count("ERROR:: Couldn't create LetterMessagePayload: \"money_amount\" is not a whole number of 64 bits"),
        1);
}

// The services hear of each new session together: an account metadata the game cannot read is taken as
// absent, and the mailbox still lists the letters that came while the game was offline.
TEST_F(MailBoxServiceTest, AMalformedAccountMetadataStillLetsTheNextSessionListLetters)
{
    LogIn();
    // Among these are an array in place of the object, text in place of a flag and text in place
    // of a nested object. Each is tried with a session of its own.
    const std::vector<std::string> malformed{"", "[]", R"({"customUsername":"yes"})", R"({"last_session":"x"})"};
    for (size_t i = 0; i < malformed.size(); ++i)
    {
        SCOPED_TRACE(malformed[i]);
        Server.SetMetadata(UserId, malformed[i]);
        Reachability.Reachable = false;
        ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Terminated; }));
        // With the old sockets gone the letter put next cannot be pushed, so it can reach the game
        // only through the next session's listing.
        Server.Socket().DropAll();
        const std::string id = "offline-" + std::to_string(i);
        Server.PutNotification(UserId, Letter(1000, id));
        // The log is cleared and the updates are counted while the game is offline, so the checks
        // below see only what the next session adds.
        Log.Clear();
        const size_t updates = MetadataCount();
        Reachability.Reachable = true;
        // Received keeps the letters of earlier rounds, so the newest id and not the size tells
        // that this round's letter has come.
        ASSERT_TRUE(RunUntil([&] { return !Received.empty() && Received.back() == id; })) << "no listing";
        ASSERT_TRUE(RunUntil([&] { return MetadataCount() == updates + 1; }));
        EXPECT_EQ(Log.Count("[SkyvarnUserMetadata]"), 1);
        // The update describes this session afresh; the unreadable flag went out as its default.
        nlohmann::ordered_json sent = nlohmann::ordered_json::parse(Metadata.back());
        EXPECT_TRUE(sent["last_session"].is_object());
        EXPECT_EQ(sent["customUsername"], false);
        EXPECT_TRUE(sent["override"].is_null());
        EXPECT_EQ(ErrorLines(), 0);
    }
}

TEST_F(MailBoxServiceTest, AClaimedLetterIsDeletedOnceAndAFailedDeletionChangesNothing)
{
    LogIn();
    Server.PutNotification(UserId, Letter(1000, "a"));
    Server.PutNotification(UserId, Letter(1001, "b"));
    ASSERT_TRUE(RunUntil([&] { return Received.size() == 2; }));
    // A copy, because the list loses this letter on deletion while the later claims still need it.
    MailNotificationPayload a = Mail().MailList()[0];

    // One prepared failure: the next deletion gets a 500, and the ones after it reach the server's
    // normal handling. The letter must stay listed and no deletion may be announced.
    Server.FailNext("/v2/notification", {TestSupport::LoopbackResponse::Json(R"({"message":"down","code":13})", 500)});
    Engine::Task<MailBoxService::Response<>> failing = Mail().DeleteAsync(a, {});
    ASSERT_TRUE(RunUntilDone(failing, 30.0));
    EXPECT_TRUE(failing.Result().Failed());
    EXPECT_EQ(Held(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Deleted.empty());

    // Two claims of one letter: the first deletes it, the second fails and never reaches the server.
    Engine::Task<MailBoxService::Response<>> first = Mail().DeleteAsync(a, {});
    // No frame runs between the two calls, so this one is made while the first is still waiting
    // for its answer.
    Engine::Task<MailBoxService::Response<>> second = Mail().DeleteAsync(a, {});
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_FALSE(first.Result().Failed());
    EXPECT_TRUE(second.Result().Failed());
    // A claim made after the deletion has finished fails as well, and Deleted still holds a single
    // entry.
    Engine::Task<MailBoxService::Response<>> again = Mail().DeleteAsync(a, {});
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_TRUE(again.Result().Failed());
    EXPECT_EQ(Held(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Deleted, (std::vector<std::string>{"a"}));
    EXPECT_EQ(Server.NotificationIds(UserId), std::vector<std::string>{"b"});
}

} // namespace
