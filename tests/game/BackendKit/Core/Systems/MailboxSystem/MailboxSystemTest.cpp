/*
 * Runs the mailbox system against a loopback server and checks which letters come back, which
 * entries are dropped with a log line, and which faults become failed results. The fixture answers
 * the read and claim calls from a table of prepared strings, while listing and deletion work on
 * notifications stored in the server or on whole pages queued with FailNext. A queued page takes
 * the place of the stored notifications for one request, so the order of the queue has to match
 * the order of the calls. Tests that need a session log in first, since the account that owns the
 * stored notifications is looked up by device.
 */
#include "BackendKit/Core/Systems/MailboxSystem/MailboxSystem.h"
#include "BackendKit/Core/Systems/MailboxSystem/MailApiClient.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace MailboxSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::MailboxSystem;
using nlohmann::json;
using TestSupport::LoopbackResponse;

namespace
{

constexpr const char* NotificationPath = "/v2/notification";

// Builds one message in the shape the claim reply uses, with capitalised keys, content as a nested
// object and the time as a count of seconds. The default content grants 5 seeds, which lets a test
// tell this letter from a later one with the same id.
json Payload(const std::string& id, json content = {{"reward", {{"currencies", {{"seeds", 5}}}}}})
{
    return {{"Id", id},  {"Subject", "A parcel"}, {"Content", std::move(content)},
            {"Code", 1}, {"Sender", "owl"},       {"CreateTime", {{"seconds", 1767225600}}}};
}

// Builds the same kind of letter in the listing's shape: lower-case keys, a text timestamp, and
// content that is a string holding JSON, so it needs a second parse. Its reward sits under
// "resources", not "reward", which makes the listing tests cover that key as well.
json Notification(const std::string& id, int code = 1)
{
    return {{"id", id},     {"subject", "A parcel"}, {"content", R"({"resources":{"items":{"feather":2}}})"},
            {"code", code}, {"sender_id", "owl"},    {"create_time", "2026-01-01T00:00:00Z"}};
}

class MailboxSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    std::shared_ptr<MailboxSystem> Mailbox;
    // Reply text by RPC id. The word "throw" is no reply but a switch that makes the handler raise
    // an error.
    std::map<std::string, std::string> Answers;
    // Request bodies by RPC id, in order of arrival.
    std::map<std::string, std::vector<std::string>> Bodies;

    void SetUp() override
    {
        Mailbox = Kit->CreateSystem<MailboxSystem>();
        // Both calls share one handler body. Each lambda keeps its own std::string copy of the id,
        // which serves as the key into both maps.
        for (const char* id : {MailApiClient::MAILBOX_READ_LETTER_RPC_ID, MailApiClient::MAILBOX_CLAIM_LETTER_RPC_ID})
            Server.AddRpc(id,
                          [this, id = std::string(id)](const std::string&, const std::string& payload)
                          {
                              // Recorded before the switch is tested, so a call that ends in an
                              // error still leaves its body here.
                              Bodies[id].push_back(payload);
                              if (Answers[id] == "throw")
                                  throw std::runtime_error("mail store down");
                              return Answers[id];
                          });
    }

    // Looks the account up anew on each call. The tests call it after LogIn.
    std::string UserId() { return Server.FindAccountByDevice(Device.Id).Id; }

    // A listing page as the server would answer it.
    static LoopbackResponse Page(json notifications, const std::string& cursor)
    {
        json page = {{"cacheable_cursor", cursor}};
        // A null argument leaves the key out of the page altogether instead of sending
        // "notifications": null.
        if (!notifications.is_null())
            page["notifications"] = std::move(notifications);
        return LoopbackResponse::Json(page.dump());
    }

    // Collects the ids in the order the entity iterates them, so a comparison checks the order as
    // well as the content.
    std::vector<std::string> Ids(const Models::LetterEntity& entity)
    {
        std::vector<std::string> ids;
        for (const auto& [id, letter] : entity.Letters())
            ids.push_back(id);
        return ids;
    }
};

} // namespace

// Five messages go in and two letters come out. A message that can't be mapped costs that message
// and one log line, and the claim as a whole still succeeds.
TEST_F(MailboxSystemTest, AClaimReturnsEveryLetterThatMapsWhenOneDoesNot)
{
    LogIn(*Kit);
    // 2147483648 is one more than the largest signed 32-bit value, 2147483647.
    json tooLarge = Payload("big", {{"reward", {{"currencies", {{"seeds", 2147483648LL}}}}}});
    json noId = Payload("x");
    noId.erase("Id");
    // The two keys carry different kinds of reward, so the result shows which key was read: a
    // sword means "reward", gold would mean "resources".
    json both = Payload("b", {{"reward", {{"items", {{"sword", 1}}}}}, {"resources", {{"currencies", {{"gold", 5}}}}}});
    // The second "a" has empty content. Had it replaced the first, the lookup of "seeds" below
    // would throw.
    Answers[MailApiClient::MAILBOX_CLAIM_LETTER_RPC_ID] =
        json{{"messages", json::array({Payload("a"), Payload("a", json::object()), noId, tooLarge, both})}}.dump();

    auto claiming = Mailbox->ClaimAsync(
        Requests::ClaimLettersRequest(Requests::ClaimLettersRequest::Ids{std::string("a"), std::string("b")}));
    const auto& claimed = Await(claiming);
    ASSERT_FALSE(claimed.Failed()) << Message(claimed.Exception());
    const Models::LetterEntity& entity = *claimed.Payload().Entity();
    EXPECT_EQ(Ids(entity), (std::vector<std::string>{"a", "b"}));
    const Models::Letter& a = entity.Letters().at("a");
    EXPECT_EQ(a.Currencies().at("seeds"), 5); // the first "a" is kept
    // The seconds are handed on as decimal text and aren't turned into a date, unlike the listing,
    // where the server's timestamp text is kept.
    EXPECT_EQ(a.CreateTime(), "1767225600");
    EXPECT_EQ(a.SenderId(), "owl");
    const Models::Letter& b = entity.Letters().at("b");
    EXPECT_EQ(b.Items().at("sword"), 1); // "reward" wins over "resources"
    // The gold from "resources" must not be merged in: once "reward" is used, the other key is
    // ignored.
    EXPECT_TRUE(b.Currencies().empty());
    EXPECT_EQ(Lines("Duplicate Letter Id 'a' found. Skipping."), 1);
    EXPECT_EQ(Lines("LetterPayload with null Id encountered and skipped."), 1);
    EXPECT_EQ(Lines("Error mapping letter ID big."), 1); // past 32 bits: refused, not wrapped
    EXPECT_EQ(Bodies[MailApiClient::MAILBOX_CLAIM_LETTER_RPC_ID].at(0), R"({"Ids":["a","b"]})");

    // An error raised in the handler reaches the caller as a failed result whose message names the
    // client and the method.
    Answers[MailApiClient::MAILBOX_READ_LETTER_RPC_ID] = "throw";
    auto reading = Mailbox->ReadAsync(Requests::ReadLettersRequest(std::string("a")));
    EXPECT_TRUE(
        Message(Await(reading).Exception()).starts_with("[MailApiClient] RPC failed durror during ReadLettersAsync: "));
    // An object without a message list is a failure too, not an empty set of letters.
    Answers[MailApiClient::MAILBOX_READ_LETTER_RPC_ID] = "{}";
    auto empty = Mailbox->ReadAsync(Requests::ReadLettersRequest(std::string("a")));
    EXPECT_TRUE(Message(Await(empty).Exception()).starts_with("Attempted to map a null payload."));
}

// Covers how the listing moves from page to page, when it stops, and how the filter is applied to
// what arrives.
TEST_F(MailboxSystemTest, ListsAllPagesByTheCursorAndKeepsWhatTheFilterAccepts)
{
    LogIn(*Kit);
    // Stores letters "0" to "4". The last one gets code 3 and the others code 1, so a filter on
    // the code splits them one to four.
    for (int i = 0; i < 5; ++i)
        Server.PutNotification(UserId(), Notification(std::string(1, static_cast<char>('0' + i)), i == 4 ? 3 : 1));
    auto listing = Mailbox->ListAllAsync(Requests::ListAllLettersRequest(2));
    const auto& listed = Await(listing);
    ASSERT_FALSE(listed.Failed()) << Message(listed.Exception());
    EXPECT_EQ(listed.Payload().Entity()->Letters().size(), 5u);
    EXPECT_EQ(listed.Payload().Entity()->Letters().at("0").Items().at("feather"), 2);
    EXPECT_EQ(listed.Payload().Entity()->Letters().at("0").CreateTime(), "2026-01-01T00:00:00Z");
    // Five letters at two per page arrive as 2, 2 and 1, which takes three requests.
    EXPECT_EQ(Server.RequestCount(NotificationPath), 3u);

    auto filter = std::make_shared<Filters::LetterFilter>(3, std::string(""));
    auto filtering = Mailbox->ListAllAsync(Requests::ListAllLettersRequest(2, std::nullopt, filter));
    // The page limit is still 2 and the match is the fifth letter, so the filter has to be applied
    // across pages and not stop the listing at a page without a match.
    EXPECT_EQ(Ids(*Await(filtering).Payload().Entity()), std::vector<std::string>{"4"});
    filter->SetStatusCode(1);                 // a term of the filter reads its current value
    filter->SetSubject(std::string("other")); // absent at construction: adds no term
    auto refiltering = Mailbox->ListAllAsync(Requests::ListAllLettersRequest(5, std::nullopt, filter));
    // Letters "0" to "3" have code 1. Their subject is "A parcel", so a subject term of "other"
    // would have left none of them.
    EXPECT_EQ(Await(refiltering).Payload().Entity()->Letters().size(), 4u);

    // A last page that is exactly full and carries no cursor ends the listing.
    Server.FailNext(NotificationPath, {Page(json::array({Notification("p1"), Notification("p2")}), "c1"),
                                       Page(json::array({Notification("p3"), Notification("p4")}), "")});
    // The counter runs on from the listings above, so this part compares a difference.
    size_t before = Server.RequestCount(NotificationPath);
    auto full = Mailbox->ListAllAsync(Requests::ListAllLettersRequest(2));
    EXPECT_EQ(Await(full).Payload().Entity()->Letters().size(), 4u);
    EXPECT_EQ(Server.RequestCount(NotificationPath) - before, 2u);

    // A cursor sent twice, and pages that never end, fail instead of looping.
    Server.FailNext(NotificationPath,
                    {Page(json::array({Notification("r1")}), "same"), Page(json::array({Notification("r2")}), "same")});
    // The first "same" is followed as usual. The second page brings it again, and the listing
    // fails there without asking a third time.
    auto repeating = Mailbox->ListAllAsync(Requests::ListAllLettersRequest(1));
    EXPECT_EQ(Message(Await(repeating).Exception()),
              "[MailApiClient] ListAllLettersAsync the server sent the cursor 'same' twice.");
    // Prepares one page more than MaxPages, so the limit ends the listing before the queue runs
    // dry. Each page has its own number as cursor, which keeps the check for a repeated cursor
    // from firing first.
    std::vector<LoopbackResponse> endless;
    for (int i = 0; i <= MailApiClient::MaxPages; ++i)
    {
        std::string n = std::to_string(i);
        endless.push_back(Page(json::array({Notification(n)}), n));
    }
    Server.FailNext(NotificationPath, endless);
    auto looping = Mailbox->ListAllAsync(Requests::ListAllLettersRequest(1));
    EXPECT_EQ(Message(Await(looping, 60.0).Exception()),
              "[MailApiClient] ListAllLettersAsync the pages did not end after 100.");
}

// One page holds five notifications of which one becomes a letter. The other four are a repeated
// id, a negative code, content of the wrong JSON type and empty content, each with its own log
// text.
TEST_F(MailboxSystemTest, APageSkipsWhatCannotBeALetterAndKeepsTheFirstOfARepeatedId)
{
    LogIn(*Kit);
    json badContent = Notification("bad");
    // An array is valid JSON, so this passes the parser and is turned down because content has to
    // be an object.
    badContent["content"] = "[1]";
    json noContent = Notification("empty");
    noContent["content"] = "";
    Server.FailNext(
        NotificationPath,
        {Page(json::array({Notification("n1"), Notification("n1", 7), Notification("neg", -1), badContent, noContent}),
              "next"),
         Page(nullptr, "after")});
    auto listing = Mailbox->ListAsync(Requests::ListLettersRequest(10, std::nullopt));
    const auto& listed = Await(listing);
    ASSERT_FALSE(listed.Failed()) << Message(listed.Exception());
    // The cursor is handed on even though four of five entries were dropped, so a caller can go on
    // to the next page.
    EXPECT_EQ(listed.Payload().Cursor(), "next");
    ASSERT_EQ(listed.Payload().Entity()->Letters().size(), 1u);
    // The repeated "n1" came with code 7, so a 1 here proves that the first entry was kept.
    EXPECT_EQ(listed.Payload().Entity()->Letters().at("n1").Code(), 1);
    EXPECT_EQ(Lines("Duplicate letter id 'n1'"), 1);
    EXPECT_EQ(Lines("Letter code cannot be negative."), 1);
    EXPECT_EQ(Lines("Failed to parse content for notification ID bad."), 1);
    EXPECT_EQ(Lines("Letter content cannot be null."), 1);

    // A page without a notification list is an empty page.
    auto empty = Mailbox->ListAsync(Requests::ListLettersRequest(10, std::string("next")));
    const auto& ended = Await(empty);
    ASSERT_FALSE(ended.Failed()) << Message(ended.Exception());
    // The entity is absent, not present with zero letters, so callers must test it before they
    // dereference it. The cursor is still delivered.
    EXPECT_FALSE(ended.Payload().Entity().has_value());
    EXPECT_EQ(ended.Payload().Cursor(), "after");

    // The two answers serve two different calls: the 400 goes to ListAsync and the array to
    // ListAllAsync. A resend of the refused call would use up the second answer.
    Server.FailNext(NotificationPath, {LoopbackResponse::Text("nope", 400), LoopbackResponse::Json("[1]")});
    auto refused = Mailbox->ListAsync(Requests::ListLettersRequest(10, std::nullopt));
    EXPECT_TRUE(Message(Await(refused).Exception())
                    .starts_with("[MailApiClient] ListLettersAsync The server refused the call: "));
    auto garbage = Mailbox->ListAllAsync(Requests::ListAllLettersRequest(10));
    EXPECT_TRUE(
        Message(Await(garbage).Exception()).starts_with("[MailApiClient] ListAllLettersAsync invalid server answer: "));
}

// Deletes two of three letters, after a first attempt without a session has failed.
TEST_F(MailboxSystemTest, DeletesLetters)
{
    // Has to run before LogIn, as it depends on there being no session.
    auto early = Mailbox->DeleteAsync(Requests::DeleteLettersRequest(std::string("n1")));
    const auto& refused = Await(early);
    EXPECT_TRUE(refused.Failed());
    // A failed deletion reports no ids, so the list can't be mistaken for letters that are gone.
    EXPECT_TRUE(refused.Ids().empty());
    EXPECT_TRUE(Message(refused.Exception())
                    .starts_with("Session is invalid or expired for [MailApiClient]. DeleteLettersAsync: "));

    LogIn(*Kit);
    // The id with a space checks that it reaches the server unchanged, since the stored letter
    // must match it to be removed.
    for (const char* id : {"n1", "n 2", "n3"})
        Server.PutNotification(UserId(), Notification(id));
    auto deleting = Mailbox->DeleteAsync(
        Requests::DeleteLettersRequest(Requests::DeleteLettersRequest::Ids{std::string("n1"), std::string("n 2")}));
    const auto& deleted = Await(deleting);
    ASSERT_FALSE(deleted.Failed()) << Message(deleted.Exception());
    EXPECT_EQ(deleted.Ids(), (std::vector<std::string>{"n1", "n 2"}));
    EXPECT_EQ(Server.NotificationIds(UserId()), std::vector<std::string>{"n3"});
}

// Invalid arguments are refused in the constructors, before a request can exist. The expected
// texts have the form message, bar, parameter name.
TEST_F(MailboxSystemTest, RequestsAndLettersRefuseWhatBreaksARule)
{
    using namespace Requests;
    EXPECT_EQ(ArgumentErrorOf([] { ClaimLettersRequest(ClaimLettersRequest::Ids{}); }),
              "Ids list cannot be null or empty.|ids");
    EXPECT_EQ(ArgumentErrorOf(
                  [] {
                      ClaimLettersRequest(ClaimLettersRequest::Ids{std::string("a"), std::string("")});
                  }),
              "Id cannot contain null or empty value.|ids");
    EXPECT_EQ(ArgumentErrorOf([] { ReadLettersRequest(ReadLettersRequest::Ids{}); }),
              "Ids cannot be null or empty.|ids");
    // A missing id is refused inside the list just like an empty one.
    EXPECT_EQ(ArgumentErrorOf(
                  [] {
                      ReadLettersRequest(ReadLettersRequest::Ids{std::string("a"), std::nullopt});
                  }),
              "Ids cannot contain null or empty strings.|ids");
    EXPECT_EQ(ArgumentErrorOf([] { ListLettersRequest(0, std::nullopt); }),
              "Page limit must be greater than zero.|pageLimit");
    EXPECT_EQ(ArgumentErrorOf([] { ListAllLettersRequest(0); }), "Page limit must be greater than zero.|pageLimit");

    // The result is a pair: items come first, currencies second.
    auto rewards = [](const char* content) { return Models::Letter::ExtractRewards(json::parse(content)); };
    // A "reward" that isn't an object doesn't count, so the lookup falls back to "resources".
    EXPECT_EQ(rewards(R"({"reward":7,"resources":{"currencies":{"gold":5}}})").second.at("gold"), 5);
    EXPECT_TRUE(rewards(R"({"message":"hi"})").first.empty());
    // The lowest 32-bit value is accepted, so the check here is on range and not on sign.
    EXPECT_EQ(rewards(R"({"reward":{"items":{"a":-2147483648}}})").first.at("a"), INT32_MIN);
    // 4294967301 is 2 to the power of 32 plus 5, so a plain cut to 32 bits would yield a
    // believable 5. Numbers given as text and null are refused as well.
    for (const char* content : {R"({"reward":{"items":{"a":4294967301}}})", R"({"reward":{"items":{"a":"5"}}})",
                                R"({"reward":{"currencies":{"a":null}}})"})
        EXPECT_THROW(rewards(content), Engine::ArgumentException) << content;
}

} // namespace MailboxSystemTests
