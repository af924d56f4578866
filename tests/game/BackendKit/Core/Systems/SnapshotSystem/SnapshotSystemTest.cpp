/*
 * Checks the snapshot system against a loopback web server: listing records, reading one by id,
 * and downloading the JSON content a record points to. Requests travel over HTTPS, and the server
 * both supplies scripted failures and records what arrived, so the tests can also prove that
 * something was not sent. Transport problems, bad statuses and malformed JSON become failed
 * results with a fixed opening text, while a parsed record that breaks a mapping rule makes the
 * awaited operation raise. The session, the API key and the content location each get tests for
 * when a request must not go out.
 */
#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotSystem.h"
#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotEntityMapper.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/error/ArgumentNullException.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace SnapshotSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::SnapshotSystem;
using TestSupport::LoopbackResponse;
using TestSupport::LoopbackWebApiServer;

namespace
{

class SnapshotSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    // Made afresh in SetUp for each test. Tests that need another host or another web client build
    // a second system of their own.
    std::shared_ptr<SnapshotSystem> Snapshots;

    void SetUp() override
    {
        Snapshots = Make<SnapshotSystem>();
        // The slash in this id is deliberate: it would split the request path in two if the id
        // were not escaped.
        WebApi.AddSnapshot({{"id", "town/1"},
                            {"author", {{"name", "Ada"}}},
                            {"name", "Spring"},
                            {"version", "3"},
                            {"description", "Blossoms"},
                            {"created_at", "2026-01-02"},
                            {"updated_at", "2026-02-03"}},
                           R"({"trees":12,"bench":{"x":1}})");
        // A sparse record with no author and an empty version, which brings out the replacement
        // texts. Its id "2" is also the one the failure tests aim at.
        WebApi.AddSnapshot({{"id", "2"}, {"name", "Winter"}, {"version", ""}}, R"({"snow":true})");
    }

    // Only the location varies, so a content download can be pointed at any address without first
    // reading a record from the server.
    Models::SnapshotEntity Entity(std::string location)
    {
        return Models::SnapshotEntity(std::string("9"), Models::Author("A"), std::string("N"), std::nullopt,
                                      std::move(location), std::nullopt, std::nullopt, std::nullopt);
    }
    // Starts one listing per call and so uses up one scripted reply. The result is marked as
    // failed while its payload's own Failed() stays false, so callers have to look at the result.
    std::string ListFailure()
    {
        auto listing = Snapshots->GetSnapshotsAsync();
        const auto& list = Await(listing);
        EXPECT_TRUE(list.Failed());
        EXPECT_FALSE(list.Payload().Failed());
        return Message(list.Exception());
    }
    // Starts a content download from the given location and returns the failure text. The entity
    // is built locally, so no record request is made first.
    std::string ContentFailure(const std::string& location)
    {
        auto downloading =
            Snapshots->DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest(Entity(location)));
        const auto& content = Await(downloading);
        EXPECT_TRUE(content.Failed());
        return Message(content.Exception());
    }
};

} // namespace

TEST_F(SnapshotSystemTest, ListsReadsByIdAndDownloadsContentFromTheRecordsLocation)
{
    LogIn(*Kit);
    auto listing = Snapshots->GetSnapshotsAsync();
    const auto& list = Await(listing);
    ASSERT_FALSE(list.Failed()) << Message(list.Exception());
    const auto& entities = list.Payload().Snapshots();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].Id(), "town/1");
    EXPECT_EQ(entities[0].Author().Name(), "Ada");
    EXPECT_EQ(entities[0].Version(), "3");
    EXPECT_EQ(entities[0].CreatedAt(), "2026-01-02");
    // The record has no author, and its version is empty instead of absent. Both cases yield a
    // readable text, so callers do not have to handle a gap.
    EXPECT_EQ(entities[1].Author().Name(), "Unknown Author");
    EXPECT_EQ(entities[1].Version(), "No version provided");

    // The id travels as one path segment.
    auto reading = Snapshots->DownloadSnapshotAsync(Requests::DownloadSnapshotRequest(std::string("town/1")));
    const auto& record = Await(reading);
    ASSERT_FALSE(record.Failed()) << Message(record.Exception());
    EXPECT_EQ(record.Payload().Snapshot()->Name(), "Spring");
    // The slash is sent as %2F, which keeps "town/1" a single path segment. The count of 1 shows
    // that this exact path was requested.
    EXPECT_EQ(WebApi.RequestCount("/api/v1/snapshots/town%2F1"), 1u);

    auto downloading =
        Snapshots->DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest(*record.Payload().Snapshot()));
    const auto& content = Await(downloading);
    ASSERT_FALSE(content.Failed()) << Message(content.Exception());
    // The text is compared in full, with trees before bench as the server sent them, so the
    // downloaded object must keep its key order and not sort it.
    EXPECT_EQ(content.Payload().SnapshotJObject().dump(), R"({"trees":12,"bench":{"x":1}})");

    // The key goes with the API calls, never with the content download.
    for (const auto& request : WebApi.Requests())
    {
        // The split goes by path: a request outside /content/ must carry the key, and a content
        // request must have no Authorization header at all, not even an empty one.
        if (request.Path.starts_with("/content/"))
            EXPECT_FALSE(request.Header("Authorization").has_value());
        else
            EXPECT_EQ(request.Header("Authorization"), std::string("Bearer ") + LoopbackWebApiServer::DefaultApiKey);
    }

    // Initialize and Dispose each write one log line, and listing works after both. Code that
    // relies on a disposed system refusing calls would be mistaken.
    Snapshots->Initialize();
    Snapshots->Dispose();
    auto again = Snapshots->GetSnapshotsAsync();
    EXPECT_FALSE(Await(again).Failed());
    EXPECT_EQ(Lines("[Info] [SnapshotSystem] Initialized."), 1);
    EXPECT_EQ(Lines("[Info] [SnapshotSystem] Disposing: No managed resources that need explicit disposal here."), 1);
}

TEST_F(SnapshotSystemTest, ConstructionAndRequestsRefuseBadArgumentsWithTheirTexts)
{
    Core::OmniraSDK& kit = *Kit;
    EXPECT_EQ(ArgumentErrorOf([] { SnapshotSystem(nullptr, "h", "k"); }), "Value cannot be null.|sdk");
    EXPECT_EQ(ArgumentErrorOf([&] { SnapshotSystem(&kit, "", "k"); }), "No host url provided.|host");
    EXPECT_EQ(ArgumentErrorOf([&] { SnapshotSystem(&kit, "h", ""); }), "No Api Key provided.|apiKey");
    // An empty host raises the null-argument type although the value is not null, so a handler for
    // that type catches both cases.
    EXPECT_THROW(SnapshotSystem(&kit, "", "k"), Engine::ArgumentNullException);
    EXPECT_EQ(ArgumentErrorOf([] { Requests::DownloadSnapshotRequest(std::string(" ")); }),
              "SnapshotId cannot be null or empty|snapshotId");
    EXPECT_EQ(ArgumentErrorOf([] { (void)Requests::DownloadSnapshotRequest(std::nullopt); }),
              "SnapshotId cannot be null or empty|snapshotId");
    // A default-built entity has no location, and the request refuses it before any download can
    // start.
    EXPECT_EQ(ArgumentErrorOf([&] { Requests::DownloadSnapshotJObjectRequest(Models::SnapshotEntity{}); }),
              "Snapshot Location cannot be null or empty|location");

    SnapshotEntityMapper mapper;
    // Takes JSON text through the payload parser and then the mapper, which is the same pair of
    // steps a server record needs, and returns the refusal as "message|parameter".
    auto map = [&](const char* json)
    { return ArgumentErrorOf([&] { mapper.ToSnapshotEntity(Models::SnapshotPayload::FromText(json)); }); };
    // The checks run in a fixed order: first whether the payload holds anything, then the id. That
    // is why a record with only a name complains about its id and not about being empty.
    EXPECT_EQ(map("{}"), "Snapshot payload is default/empty.|payload");
    EXPECT_EQ(map(R"({"name":"x"})"), "Id cannot be null or empty|id");
    EXPECT_EQ(map(R"({"id":"1","name":" "})"), "Name cannot be null or empty|name");
    EXPECT_EQ(map(R"({"id":"1","name":"n","author":{"name":" "}})"), "Author name cannot be null or empty|name");
    // An empty text counts as present.
    EXPECT_EQ(map(R"({"description":""})"), "Id cannot be null or empty|id");
}

TEST_F(SnapshotSystemTest, EmptyListsSucceedWhileABadRecordMakesTheListRaise)
{
    LogIn(*Kit);
    // An empty array, a literal null and a body of blanks all mean that there are no snapshots. A
    // body with no characters at all is a failure instead, as the next test shows.
    for (const char* reply : {"[]", "null", "  "})
    {
        WebApi.SetSnapshotList(reply);
        auto listing = Snapshots->GetSnapshotsAsync();
        const auto& list = Await(listing);
        ASSERT_FALSE(list.Failed()) << reply << ": " << Message(list.Exception());
        EXPECT_TRUE(list.Payload().Snapshots().empty());
    }
    // The first record is valid, but the empty second one makes the whole listing raise. No
    // partial list is returned.
    WebApi.SetSnapshotList(R"([{"id":"1","name":"a"},{}])");
    auto raising = Snapshots->GetSnapshotsAsync();
    EXPECT_EQ(RaisedBy(raising), "Snapshot payload is default/empty.|payload");
    WebApi.SetSnapshotList(R"([{"name":"only"}])");
    auto raisingId = Snapshots->GetSnapshotsAsync();
    EXPECT_EQ(RaisedBy(raisingId), "Id cannot be null or empty|id");

    // These replies fail while being parsed, before the mapping rules apply, so they give failed
    // results and do not raise. The four are a null entry, a null author, an object where an array
    // belongs, and text that is not JSON.
    for (const char* reply : {"[null]", R"([{"id":"1","name":"a","author":null}])", "{\"id\":1}", "<html>"})
    {
        WebApi.SetSnapshotList(reply);
        EXPECT_TRUE(ListFailure().starts_with("[SnapshotApiClient] GetSnapshotsAsync Unexpected exception occurred: "))
            << reply;
    }
}

TEST_F(SnapshotSystemTest, RefusedBrokenSlowAndMissingAnswersAreFailedResults)
{
    LogIn(*Kit);
    // Scripted replies are used up one per request, in this order, so the four checks below must
    // stay in step with the list. Status 300 is included because it is neither an error code nor a
    // success, and it is refused like the others.
    WebApi.FailNext("/api/v1/snapshots", {LoopbackResponse::Json("{}", 500), LoopbackResponse::Json("{}", 404),
                                          LoopbackResponse::Json("", 200), LoopbackResponse::Json("[]", 300)});
    EXPECT_EQ(ListFailure(),
              "[SnapshotApiClient] GetSnapshotsAsync request failed with status code: InternalServerError");
    EXPECT_EQ(ListFailure(), "[SnapshotApiClient] GetSnapshotsAsync request failed with status code: NotFound");
    EXPECT_EQ(ListFailure(), "[SnapshotApiClient] GetSnapshotsAsync response content is empty.");
    EXPECT_EQ(ListFailure(), "[SnapshotApiClient] GetSnapshotsAsync request failed with status code: MultipleChoices");

    // A single read of nothing, or of the literal null, is no record.
    WebApi.FailNext("/api/v1/snapshots/2", {LoopbackResponse::Json("null"), LoopbackResponse::Json(" ")});
    // Two passes, one for each scripted reply. The same null or blank body that gives an empty
    // list above is a failure when a single record was asked for.
    for (int i = 0; i < 2; ++i)
    {
        auto reading = Snapshots->DownloadSnapshotAsync(Requests::DownloadSnapshotRequest(std::string("2")));
        EXPECT_TRUE(Message(Await(reading).Exception())
                        .starts_with("[SnapshotApiClient] DownloadSnapshotAsync Unexpected exception occurred: "));
    }

    // Content: a declared length of 0, an array, and a dropped connection (twice, as the web client
    // tries a reused connection once more).
    LoopbackResponse declaredEmpty = LoopbackResponse::Json("");
    declaredEmpty.AnnouncedLength = 0;
    LoopbackResponse dropped;
    dropped.CloseWithoutAnswer = true;
    // Four replies serve three downloads, because the last download meets both dropped
    // connections. With only one of them queued, the second try would reach the real content of
    // snapshot 2 and succeed.
    WebApi.FailNext("/content/2", {declaredEmpty, LoopbackResponse::Json("[1]"), dropped, dropped});
    std::string location = WebApi.ContentLocation("2");
    EXPECT_EQ(ContentFailure(location), "[SnapshotApiClient] DownloadSnapshotJObjectAsync response content is empty.");
    EXPECT_TRUE(ContentFailure(location).starts_with(
        "[SnapshotApiClient] DownloadSnapshotJObjectAsync Unexpected exception occurred: "));
    EXPECT_TRUE(ContentFailure(location).starts_with(
        "[SnapshotApiClient] DownloadSnapshotJObjectAsync Unexpected exception occurred: "));

    // A server that answers too slowly for the caller ends with the cancellation text.
    WebApi.FailNext("/api/v1/snapshots", {LoopbackResponse::Delayed(LoopbackResponse::Json("[]"), 5.0)});
    Engine::CancellationTokenSource cts;
    auto slow = Snapshots->GetSnapshotsAsync(cts.Token());
    // The condition is never true, so this runs for the full 0.2 seconds and gives the request
    // time to leave before the cancellation.
    RunUntil([] { return false; }, 0.2);
    cts.Cancel();
    // The wait of 2 seconds is shorter than the scripted delay of 5, so a result in time must come
    // from the cancellation and not from the late reply.
    const auto& cancelled = Await(slow, 2.0);
    EXPECT_TRUE(
        Message(cancelled.Exception()).starts_with("[SnapshotApiClient] GetSnapshotsAsync request was canceled: "))
        << Message(cancelled.Exception());
    // The web clients write no lines of their own on any of these paths.
    EXPECT_EQ(Lines("SnapshotApiClient"), 0);
}

TEST_F(SnapshotSystemTest, WithoutASessionNothingIsSent)
{
    auto listing = Snapshots->GetSnapshotsAsync();
    EXPECT_TRUE(Message(Await(listing).Exception())
                    .starts_with("[SnapshotApiClient] Session is invalid or expired for GetSnapshotsAsync. "));
    // The error text alone would not prove that the session is checked first. The empty request
    // log does.
    EXPECT_TRUE(WebApi.Requests().empty());
}

TEST_F(SnapshotSystemTest, ContentIsFetchedOnlyOverHttpsFromTheConfiguredHost)
{
    LogIn(*Kit);
    // A second HTTPS server that really holds the content, so a download from it could work if the
    // host were not compared.
    TestSupport::LoopbackWebApiServer elsewhere;
    elsewhere.AddSnapshot({{"id", "x"}, {"name", "n"}}, "{}");
    TestSupport::LoopbackWebApiServer plain(LoopbackWebApiServer::DefaultApiKey,
                                            TestSupport::LoopbackHttpServer::Scheme::Http);
    plain.AddSnapshot({{"id", "x"}, {"name", "n"}}, "{}");
    // Keeps the configured host and replaces only the scheme, so this location can be refused for
    // nothing but the missing HTTPS.
    std::string sameHostPlain = "http://" + WebApi.Host().substr(std::string("https://").size()) + "/content/2";

    // The locations are another HTTPS server, a plain HTTP server, the right host over HTTP, a
    // path without a host, and a file address. They share one failure text, so the request counts
    // below carry the real proof.
    for (const std::string& location : {elsewhere.ContentLocation("x"), plain.ContentLocation("x"), sameHostPlain,
                                        std::string("/content/2"), std::string("file:///etc/passwd")})
        EXPECT_TRUE(ContentFailure(location).starts_with(
            "[SnapshotApiClient] DownloadSnapshotJObjectAsync Unexpected exception occurred: "))
            << location;
    EXPECT_TRUE(elsewhere.Requests().empty());
    EXPECT_TRUE(plain.Requests().empty());
    EXPECT_EQ(WebApi.RequestCount("/content/2"), 0u);
}

TEST_F(SnapshotSystemTest, TheKeyGoesOnlyOverHttps)
{
    LogIn(*Kit);
    TestSupport::LoopbackWebApiServer plain(LoopbackWebApiServer::DefaultApiKey,
                                            TestSupport::LoopbackHttpServer::Scheme::Http);
    Kit->Dispose();
    auto overPlain = Make<SnapshotSystem>(plain.Host());
    auto listing = overPlain->GetSnapshotsAsync();
    // The text is not the one for a missing session, so the login still holds after the kit is
    // disposed and the plain HTTP host is what stops the call.
    EXPECT_TRUE(Message(Await(listing).Exception())
                    .starts_with("[SnapshotApiClient] GetSnapshotsAsync Unexpected exception occurred: "));
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(SnapshotSystemTest, AWebClientTimeOutEndsLikeACancellation)
{
    LogIn(*Kit);
    Engine::HttpClientOptions options;
    // The loopback server's own certificate is given as the authority, so the connection succeeds
    // and the time limit is what ends the request.
    options.CaFile = WebApi.CertificateFile();
    // The three times must keep their order: the client gives up after 0.3 seconds, the reply is
    // held back for 3, and the test waits up to 5. If the reply came sooner than the limit, the
    // listing would succeed.
    options.TimeoutSeconds = 0.3;
    // Systems made from now on send through this client.
    Runtime.AddSubsystem(std::make_unique<Engine::HttpClient>(Runtime, options));
    Kit->Dispose();
    auto impatient = Make<SnapshotSystem>();
    WebApi.FailNext("/api/v1/snapshots", {LoopbackResponse::Delayed(LoopbackResponse::Json("[]"), 3.0)});
    auto listing = impatient->GetSnapshotsAsync();
    const auto& list = Await(listing, 5.0);
    // No cancellation token was passed, so callers cannot tell from this opening text whether they
    // cancelled or the client ran out of time.
    EXPECT_TRUE(Message(list.Exception()).starts_with("[SnapshotApiClient] GetSnapshotsAsync request was canceled: "))
        << Message(list.Exception());
}

} // namespace SnapshotSystemTests
