/*
 * Takes CloudStorageSystem through saving, reading, listing and deleting against the fixture's
 * server, then through its failures. The system passes each call to StorageApiClient, which checks
 * the session, sends the request and words its own errors; answers that arrive but cannot be
 * converted are reported by the system itself. Failures come back as failed results, and the start
 * of the message tells which layer and which call failed. Tests log in before using storage,
 * except where the lack of a session is the point.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/CloudStorageSystem.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/StorageMapper.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/StorageApiClient.h"
#include "game/BackendKit/KitFixture.h"
#include "support/ClosedPort.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace CloudStorageSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::CloudStorageSystem;
using Requests::StorageEntry;
using Requests::StorageObjectInfo;
using TestSupport::LoopbackResponse;

namespace
{

// Each test starts with the system created and initialised but nobody logged in, so a test that
// needs a session calls LogIn itself.
class CloudStorageSystemTest : public KitTestSupport::KitFixture
{
protected:
    std::unique_ptr<Core::OmniraSDK> Kit = MakeKit();
    std::shared_ptr<CloudStorageSystem> Storage;

    void SetUp() override
    {
        Storage = Kit->CreateSystem<CloudStorageSystem>();
        Storage->Initialize();
    }

    Requests::SaveStorageObjectRequest Save(std::vector<StorageEntry> entries)
    {
        return Requests::SaveStorageObjectRequest(std::move(entries));
    }
    std::string Message(const std::exception_ptr& error) { return Engine::Exception::MessageOf(error); }
};

} // namespace

TEST_F(CloudStorageSystemTest, SavesReadsListsAndDeletesTheSessionUsersObjects)
{
    LogIn(*Kit);
    // The server's id for the logged-in user. Saved objects carry it as their owner, and the reads
    // and deletes below name it.
    const std::string me = Kit->Authenticator()->Account()->UserRecord->Id;

    // The values are JSON text handled as plain strings; the read below gets slot2's back
    // character for character.
    auto saving = Storage->SaveAsync(Save({StorageEntry("saves", "slot1", R"({"coins":3})", std::nullopt),
                                           StorageEntry("saves", "slot2", R"({"coins":9})", std::nullopt),
                                           StorageEntry("saves", "slot3", R"({"coins":1})", std::nullopt)}));
    const auto& saved = Await(saving);
    ASSERT_FALSE(saved.Failed()) << Message(saved.Exception());
    ASSERT_EQ(saved.Payload().StorageObjetcs().size(), 3u);
    EXPECT_EQ(saved.Payload().StorageObjetcs()[0].UserId(), me);
    EXPECT_FALSE(saved.Payload().Failed());

    auto reading = Storage->ReadAsync(
        Requests::ReadStorageObjectsRequest(std::vector<StorageObjectInfo>{StorageObjectInfo("saves", "slot2", me)}));
    const auto& read = Await(reading);
    ASSERT_FALSE(read.Failed()) << Message(read.Exception());
    ASSERT_EQ(read.Payload().StorageObjects().size(), 1u);
    EXPECT_EQ(read.Payload().StorageObjects()[0].Value(), R"({"coins":9})");
    // The save named no read permission, and the object reads back with 1.
    EXPECT_EQ(read.Payload().StorageObjects()[0].PermissionRead(), 1);

    // Two pages of two: the cursor of the first asks for the second.
    auto first = Storage->ListAsync(Requests::ListStorageObjectsRequest("saves", 2, std::nullopt));
    // Three objects with a limit of 2: this page holds two and a cursor. The next holds slot3
    // alone, and its empty cursor marks the end.
    const auto& page1 = Await(first);
    ASSERT_FALSE(page1.Failed()) << Message(page1.Exception());
    EXPECT_EQ(page1.Payload().StorageObjects().size(), 2u);
    ASSERT_FALSE(page1.Payload().Cursor().empty());
    auto second = Storage->ListAsync(Requests::ListStorageObjectsRequest("saves", 2, page1.Payload().Cursor()));
    const auto& page2 = Await(second);
    ASSERT_EQ(page2.Payload().StorageObjects().size(), 1u);
    EXPECT_EQ(page2.Payload().StorageObjects()[0].Key(), "slot3");
    EXPECT_TRUE(page2.Payload().Cursor().empty());

    auto deleting = Storage->DeleteAsync(Requests::DeleteStorageObjectsRequest(std::vector<StorageObjectInfo>{
        StorageObjectInfo("saves", "slot1", me), StorageObjectInfo("saves", "slot2", me)}));
    EXPECT_FALSE(Await(deleting).Failed());
    auto after = Storage->ListAsync(Requests::ListStorageObjectsRequest("saves", 10, std::nullopt));
    // Of three saved objects two were deleted, so one is left.
    EXPECT_EQ(Await(after).Payload().StorageObjects().size(), 1u);

    Storage->Dispose();
    // This line and the next date from SetUp, since the log has not been cleared.
    EXPECT_EQ(Lines("[Info] [OmniraSDK] System 'CloudStorageSystem' added."), 1);
    EXPECT_EQ(Lines("[Info] [CloudStorageSystem] Initialized."), 1);
    EXPECT_EQ(Lines("[Info] [CloudStorageSystem] Disposing: No managed resources that need explicit disposal here."),
              1);
    EXPECT_EQ(Lines("[Error]"), 0);
}

TEST_F(CloudStorageSystemTest, AReadOrListThatFindsNothingIsAnEmptySuccess)
{
    LogIn(*Kit);
    auto reading = Storage->ReadAsync(
        Requests::ReadStorageObjectsRequest(std::vector<StorageObjectInfo>{StorageObjectInfo("saves", "none", "")}));
    // A missing object is no error for a read: the result succeeds with an empty list.
    const auto& read = Await(reading);
    EXPECT_FALSE(read.Failed()) << Message(read.Exception());
    EXPECT_TRUE(read.Payload().StorageObjects().empty());

    auto writing = Storage->SaveAsync(Save({StorageEntry("other", "k", "v", std::nullopt)}));
    ASSERT_FALSE(Await(writing).Failed());
    // The collection does hold an object at this point, so the empty list can only come from this
    // queued answer.
    Server.FailNext("/v2/storage/other", {LoopbackResponse::Json(R"({"objects":[]})")});
    auto listing = Storage->ListAsync(Requests::ListStorageObjectsRequest("other", 5, std::nullopt));
    const auto& listed = Await(listing);
    EXPECT_FALSE(listed.Failed()) << Message(listed.Exception());
    EXPECT_TRUE(listed.Payload().StorageObjects().empty());
}

TEST_F(CloudStorageSystemTest, FailuresNameTheClientAndTheCall)
{
    // No session: nothing is sent.
    auto noSession = Storage->SaveAsync(Save({StorageEntry("saves", "k", "v", std::nullopt)}));
    const auto& refused = Await(noSession);
    // Only the start of the message is compared. It nests the layers: the client and its call,
    // then the exception type, then the authenticator's own text.
    EXPECT_EQ(Message(refused.Exception())
                  .rfind("Session is invalid or expired for [StorageApiClient]. SaveObjectsAsync: "
                         "Zandori::Omnira::Runtime::Exceptions::InvalidSessionException: "
                         "[Authenticator] Session is invalid or expired.",
                         0),
              0u);
    EXPECT_EQ(Lines("[Error] [Authenticator] Could not refresh session."), 1);
    EXPECT_EQ(Server.RequestCount("/v2/storage"), 0u);

    LogIn(*Kit);
    // One spoiled answer to a save and the start of the message it must lead to.
    struct Case
    {
        const char* Name;
        LoopbackResponse Answer;
        const char* Prefix;
    };
    // The first three cases fail in StorageApiClient. Among them, an answer with no acks is well
    // formed but means nothing was saved, so a save treats it as a failure where a list would
    // accept an empty answer. In the last case the create_time "soon" passes the client and fails
    // when the answer is converted, so the message starts with the system's name.
    const Case cases[] = {
        {"server refuses", LoopbackResponse::Json(R"({"message":"version check failed","code":3})", 400),
         "[StorageApiClient] SaveObjectsAsync API exception: Platform::ApiResponseException: version check failed"},
        {"garbage", LoopbackResponse::Text("<html>oops"),
         "[StorageApiClient] SaveObjectsAsync invalid server answer: "},
        {"nothing stored", LoopbackResponse::Json(R"({"acks":[]})"),
         "[StorageApiClient] SaveObjectsAsync Failed to save object to storage."},
        {"unreadable time", LoopbackResponse::Json(R"({"acks":[{"collection":"saves","key":"k","version":"v1",
            "user_id":"u","create_time":"soon","update_time":"2026-01-01T00:00:00Z"}]})"),
         "[CloudStorageSystem] SaveAsync got an answer it cannot use: "},
    };
    for (const Case& c : cases)
    {
        // One answer is enough because a storage call is not repeated. A second attempt would be
        // answered normally and the save would succeed.
        Server.FailNext("/v2/storage", {c.Answer});
        auto saving = Storage->SaveAsync(Save({StorageEntry("saves", "k", "v", std::nullopt)}));
        const auto& result = Await(saving);
        ASSERT_TRUE(result.Failed()) << c.Name;
        EXPECT_EQ(Message(result.Exception()).rfind(c.Prefix, 0), 0u) << c.Name << ": " << Message(result.Exception());
    }

    Engine::CancellationTokenSource cancel;
    Server.FailNext("/v2/storage", {LoopbackResponse::Delayed(LoopbackResponse::Json("{}"), 1.0)});
    auto reading = Storage->ReadAsync(
        Requests::ReadStorageObjectsRequest(std::vector<StorageObjectInfo>{StorageObjectInfo("saves", "k", "")}),
        cancel.Token());
    // Lets the read get under way, so the cancellation meets a request still waiting for its
    // delayed answer.
    Frames(2);
    cancel.Cancel();
    // Here cancellation arrives as a failed result with a message, so it can be awaited like any
    // other; a cancelled RpcHandler call ends as a cancelled task instead.
    EXPECT_EQ(
        Message(Await(reading).Exception()).rfind("[StorageApiClient] ReadObjectsAsync request was canceled: ", 0), 0u);

    // An answer cut off before it arrived whole (curl tries a reused connection once more).
    auto writing = Storage->SaveAsync(Save({StorageEntry("cut", "k", "v", std::nullopt)}));
    ASSERT_FALSE(Await(writing).Failed());
    LoopbackResponse dropped;
    dropped.CloseWithoutAnswer = true;
    // One call uses up both drops, as curl sends it a second time. With a single drop the repeat
    // would get the real list and the call would succeed.
    Server.FailNext("/v2/storage/cut", {dropped, dropped});
    auto listing = Storage->ListAsync(Requests::ListStorageObjectsRequest("cut", 5, std::nullopt));
    // A connection closed in the middle counts as an invalid answer, unlike a time-out or a
    // refused connection, which count as no answer.
    EXPECT_EQ(
        Message(Await(listing).Exception()).rfind("[StorageApiClient] ListObjectsAsync invalid server answer: ", 0),
        0u);
}

TEST_F(CloudStorageSystemTest, AServerThatIsDownOrTooSlowIsAFailedResult)
{
    LogIn(*Kit);
    TestSupport::ClosedPort closed; // refuses every connection
    const int freePort = closed.Port();
    Platform::GameServerClientOptions downOptions = Client->Options();
    downOptions.Port = freePort;
    auto mapper = std::make_shared<Responses::StorageMapper>();
    // Both API clients are built directly, each on its own game server client. They share the
    // logged-in authenticator, so the session check passes and only the transport can fail.
    StorageApiClient slow{MakeClient(0.3), Kit->Authenticator(), mapper};
    StorageApiClient down{std::make_shared<Platform::GameServerClient>(Runtime, downOptions), Kit->Authenticator(),
                          mapper};

    // Too slow: the answer comes after the client's time-out.
    Server.FailNext("/v2/storage", {LoopbackResponse::Delayed(LoopbackResponse::Json("{}"), 2.0)});
    auto saving = slow.SaveObjectsAsync(Save({StorageEntry("saves", "k", "v", std::nullopt)}), {});
    const auto& late = Await(saving);
    ASSERT_TRUE(late.Failed());
    EXPECT_EQ(Message(late.Exception()).rfind("[StorageApiClient] SaveObjectsAsync got no answer: ", 0), 0u)
        << Message(late.Exception());

    auto listing = down.ListObjectsAsync(Requests::ListStorageObjectsRequest("saves", 5, std::nullopt), {});
    const auto& absent = Await(listing);
    ASSERT_TRUE(absent.Failed());
    // A connection that was never made is worded like one that timed out; only the text after the
    // prefix can tell them apart.
    EXPECT_EQ(Message(absent.Exception()).rfind("[StorageApiClient] ListObjectsAsync got no answer: ", 0), 0u)
        << Message(absent.Exception());
}

} // namespace CloudStorageSystemTests
