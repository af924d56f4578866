/*
 * Plays whole presses of the help button against a loopback https server and checks the request
 * sent, the link opened and the message raised on failure. The SDK's facts and the remote
 * configuration are process-wide statics which the service looks at while a press runs, so a test
 * arranges them, presses and then looks at the results. Opening a link is recorded in Opener, a
 * failure lands in Failures through the event, and Sent asks the server how many requests it has
 * seen. SetUp has to register the HTTP client and the opener before a press can use them, and
 * TearDown puts the statics back for later tests.
 */
#include "Server/Services/SupportService/SupportService.h"

#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "engine/core/Log.h"
#include "engine/web/HttpClient.h"
#include "platform/android/AndroidBridge.h"
#include "support/LoopbackWebApiServer.h"
#include "support/RecordingUrlOpener.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using TestSupport::LoopbackResponse;

// The help-link service against the publisher's web API on loopback (https), with the publisher
// SDK's facts filled in and an opener that records.
class SupportServiceTest : public TestSupport::WebFixture
{
protected:
    Engine::LogCapture Log;
    TestSupport::LoopbackWebApiServer WebApi;
    std::shared_ptr<TestSupport::RecordingUrlOpener> Opener = std::make_shared<TestSupport::RecordingUrlOpener>();
    // Handed to the service by address, so it must live as long as the service does. Being
    // declared before Service, it is destroyed after it.
    SupportLinkHosts Hosts{{"help.example"}};
    SupportService Service;
    std::vector<std::string> Failures;

    void SetUp() override
    {
        Engine::HttpClientOptions options;
        // The loopback server presents a certificate of its own, so the client needs that file as
        // its CA to complete the https handshake.
        options.CaFile = WebApi.CertificateFile();
        Runtime.AddSubsystem(std::make_unique<Engine::HttpClient>(Runtime, options));
        Platform::AndroidBridge::Ensure(Runtime).SetUrlOpener(Opener);
        Service.Construct(Runtime, &Hosts);
        Service.OnFailed.Subscribe([this](const std::string& message) { Failures.push_back(message); });
        Restore();
    }
    // The facts and configuration of a started publisher SDK, and a network.
    void Restore()
    {
        BrisvaneManager::initialized = true;
        BrisvaneManager::appVersion = "1.4.2";
        BrisvaneManager::sessionId = "session-1";
        BrisvaneManager::deviceId = "device-1";
        BrisvaneManager::device = "Desk";
        BrisvaneManager::deviceOS = "Linux";
        Configure("https", WebApi.Host().substr(8), WebApi.ApiKey());
        // Replaces the reachability check, so the result doesn't depend on the network of the
        // machine that runs the test.
        Service.Reachable = [] { return true; };
    }
    void TearDown() override
    {
        // Statics outlive the fixture: without these two resets, the next test in the process
        // would start with this one's facts and key.
        BrisvaneManager::ResetForNewRun();
        BrisvaneConfig::remoteConfig.omnira.production = {};
    }
    static void Configure(std::string schema, std::string host, std::string key)
    {
        BrisvaneConfig::remoteConfig.omnira.production = {std::move(schema), std::move(host), "", std::move(key)};
    }
    // One press, run until it has ended.
    void Press()
    {
        // Open only starts the work. The frames run below carry the request and its reply, so
        // results may be checked once Opening is false again.
        Service.Open();
        ASSERT_TRUE(RunUntil([&] { return !Service.Opening(); }, 20.0));
    }
    size_t Sent() const { return WebApi.RequestCount("/api/v1/help-requests/generate-url"); }
};

TEST_F(SupportServiceTest, APressPostsTheFactsWithTheKeyAndOpensTheLink)
{
    Service.Open();
    Service.Open(); // while the first runs: ignored
    // Checked before a frame has run: Opening turns true within Open itself, which is how the
    // second call above can be recognised and dropped.
    EXPECT_TRUE(Service.Opening());
    ASSERT_TRUE(RunUntil([&] { return !Service.Opening(); }));
    ASSERT_EQ(Opener->Opened, (std::vector<std::string>{"https://help.example/h/1"}));
    ASSERT_EQ(Sent(), 1u);
    TestSupport::LoopbackRequest request = WebApi.Requests().back();
    EXPECT_EQ(request.Header("Authorization"), "Bearer " + WebApi.ApiKey());
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    // Compared as text, not as parsed JSON, so the order of the keys, the null for idfa and the
    // "N/A" are all part of what is checked.
    EXPECT_EQ(request.Body, R"({"game_version":"1.4.2","session":"session-1","idfa":null,"external_id":"N/A",)"
                            R"("device_id":"device-1","device_name":"Desk","device_os":"Linux"})");
    Press();
    EXPECT_EQ(Sent(), 2u) << "a press after the first ended sends again";
    EXPECT_TRUE(Failures.empty());
}

TEST_F(SupportServiceTest, EveryFailureIsOneMessageAndOpensNothing)
{
    struct Case
    {
        LoopbackResponse Reply;
        std::string Message;
    };
    // 306 characters long, so that the quoted reply has to be cut: the message holds the first
    // 200, which are "<html>" and 194 of the x's.
    std::string html = "<html>" + std::string(300, 'x');
    const std::vector<Case> cases = {
        {LoopbackResponse::Json("{}"), "[SupportApiClient] No URL returned."},
        {LoopbackResponse::Json(R"({"url":"","error":"Quota exceeded"})"), "[SupportApiClient] Quota exceeded"},
        {LoopbackResponse::Text("   "), "[SupportApiClient] Empty response received."},
        {LoopbackResponse::Text(html),
         "[SupportApiClient] Unexpected response format (HTTP 200). Expected JSON, got: " + html.substr(0, 200)},
        {LoopbackResponse::Json("{oops"), "[SupportApiClient] Unexpected error: the reply is not valid JSON"},
        {LoopbackResponse::Json(R"({"message":"no"})", 500), "[SupportApiClient] Request failed (500): "},
        // Links from outside open only over https on the help service's hosts.
        {LoopbackResponse::Json(R"({"url":"http://help.example/h/1"})"),
         "The help link is not an https link of the help service."},
        {LoopbackResponse::Json(R"({"url":"https://help.example.evil.test/h/1"})"),
         "The help link is not an https link of the help service."},
        {LoopbackResponse::Json(R"({"url":"https://user@help.example/h/1"})"),
         "The help link is not an https link of the help service."},
        {LoopbackResponse::Json(R"({"url":"javascript:void"})"),
         "The help link is not an https link of the help service."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Message);
        Failures.clear();
        // Queues the reply for the next request to this path. It serves well-formed 200 replies
        // with a bad link as well as the 500, so each press meets just its own case.
        WebApi.FailNext("/api/v1/help-requests/generate-url", {c.Reply});
        Press();
        ASSERT_EQ(Failures.size(), 1u);
        // Compared by prefix, because a message may go on with detail, as the one ending in
        // "(500): " leaves room for.
        EXPECT_TRUE(Failures[0].starts_with(c.Message)) << Failures[0];
    }
    // Looked at once after the loop: Opener is not cleared between cases, so a link opened by one
    // of them would still be here.
    EXPECT_TRUE(Opener->Opened.empty());
    // A subdomain of an allowed host opens.
    WebApi.SetHelpLinkReply(R"({"url":"https://eu.help.example/h/2"})");
    Press();
    EXPECT_EQ(Opener->Opened, (std::vector<std::string>{"https://eu.help.example/h/2"}));
}

TEST_F(SupportServiceTest, NothingIsSentWithoutNetworkSdkFactsOrAnHttpsConfiguration)
{
    struct Case
    {
        std::function<void()> Arrange;
        std::string Message;
    };
    // The http case keeps the server's real host and key, so the scheme alone can be what stops
    // it. The session of three spaces shows that blank text counts as empty.
    const std::vector<Case> cases = {
        {[&] { Service.Reachable = [] { return false; }; }, "No internet connection."},
        {[] { BrisvaneManager::initialized = false; }, "Service not ready."},
        {[] { BrisvaneManager::sessionId = "   "; }, "HelpUrlPayload session cannot be null or empty."},
        {[] { BrisvaneManager::deviceOS.reset(); }, "HelpUrlPayload device OS cannot be null or empty."},
        {[&] { Configure("http", WebApi.Host().substr(8), WebApi.ApiKey()); },
         "The help service is not configured for https."},
        {[] { Configure("", "", ""); }, "The help service is not configured for https."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Message);
        // Has to come before Arrange, since the cases change shared state. Without it the first
        // case's lost network would still hold in the second and hide "Service not ready."
        Restore();
        Failures.clear();
        c.Arrange();
        Press();
        ASSERT_EQ(Failures.size(), 1u);
        EXPECT_TRUE(Failures[0].starts_with(c.Message)) << Failures[0];
    }
    // Zero over all the cases together: the conditions are checked before a request goes out, not
    // after the server has answered.
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(Opener->Opened.empty());
}

TEST_F(SupportServiceTest, AConfigurationThatArrivesAfterTheFirstPressIsUsed)
{
    Configure("", "", "");
    Press();
    ASSERT_EQ(Failures.size(), 1u);
    // The service is not constructed again, so this passes only if the configuration is read at
    // the press and a failed press leaves the service ready for another.
    Configure("https", WebApi.Host().substr(8), WebApi.ApiKey());
    Press();
    EXPECT_EQ(Opener->Opened.size(), 1u);
    EXPECT_EQ(Sent(), 1u);
}

} // namespace
