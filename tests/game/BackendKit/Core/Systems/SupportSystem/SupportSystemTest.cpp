/*
 * Checks the support system, which posts facts about the installation to a loopback web server and
 * returns a help link. The fixture supplies one valid request and a helper that returns the
 * failure text, so most tests only script the server's reply or swap the system. Blank facts are
 * refused while the request is built, and later problems come back as failed results. The last
 * test shows that nothing is sent without a session or over plain HTTP.
 */
#include "BackendKit/Core/Systems/SupportSystem/SupportSystem.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace SupportSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::SupportSystem;
using TestSupport::LoopbackResponse;

namespace
{

class KitSupportSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    // Initialised here and not in SetUp, so Make runs while the fixture is being constructed,
    // after the base class. Two tests replace this pointer to change the host or the key.
    std::shared_ptr<SupportSystem> Support = Make<SupportSystem>();

    static Requests::GenerateHelpRequestUrlRequest Request()
    {
        // The third argument is the one fact left out, and it may be missing. The other six are
        // required.
        return Requests::GenerateHelpRequestUrlRequest(
            Requests::HelpUrlPayload("1.2.0", "s-1", std::nullopt, "ext-7", "dev-1", "Pixel", "Android 14"));
    }
    // Sends one request per call through whatever Support currently points to, so it uses up the
    // next scripted reply and follows a replaced system.
    std::string Failure()
    {
        auto generating = Support->GenerateHelpRequestUrlAsync(Request());
        const auto& link = Await(generating);
        EXPECT_TRUE(link.Failed());
        return Message(link.Exception());
    }
};

} // namespace

TEST_F(KitSupportSystemTest, PostsTheInstallationsFactsAndReturnsTheLink)
{
    LogIn(*Kit);
    // The reply has both a url and an error. A usable url decides the outcome, and the error text
    // beside it does not make the result fail.
    WebApi.SetHelpLinkReply(R"({"url":"https://help.example/h/9","error":"ignored"})");
    auto generating = Support->GenerateHelpRequestUrlAsync(Request());
    const auto& link = Await(generating);
    ASSERT_FALSE(link.Failed()) << Message(link.Exception());
    EXPECT_EQ(link.Payload().Url(), "https://help.example/h/9");
    // The size is asserted before the first entry is read, and it also shows that a single post
    // was enough.
    ASSERT_EQ(WebApi.Requests().size(), 1u);
    const TestSupport::LoopbackRequest sent = WebApi.Requests()[0];
    EXPECT_EQ(sent.Method, "POST");
    EXPECT_EQ(sent.Path, "/api/v1/help-requests/generate-url");
    // The body is compared as exact text, so the order of the fields counts. The missing fact is
    // sent as an explicit null instead of being dropped.
    EXPECT_EQ(sent.Body, R"({"game_version":"1.2.0","session":"s-1","idfa":null,"external_id":"ext-7",)"
                         R"("device_id":"dev-1","device_name":"Pixel","device_os":"Android 14"})");
    EXPECT_EQ(sent.Header("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(KitSupportSystemTest, EveryBlankFactIsRefusedWithItsText)
{
    using T = std::optional<std::string>;
    // The parameters follow the constructor's order but skip the optional third fact. Each check
    // below blanks one value and leaves the rest valid, so the message must name that value.
    auto build = [](T v, T s, T e, T d, T n, T o)
    { return ArgumentErrorOf([&] { Requests::HelpUrlPayload(v, s, std::nullopt, e, d, n, o); }); };
    EXPECT_EQ(build(" ", "s", "e", "d", "n", "o"), "HelpUrlPayload game version cannot be null or empty.|gameVersion");
    EXPECT_EQ(build("v", "", "e", "d", "n", "o"), "HelpUrlPayload session cannot be null or empty.|session");
    EXPECT_EQ(build("v", "s", std::nullopt, "d", "n", "o"),
              "HelpUrlPayload external ID cannot be null or empty.|externalId");
    EXPECT_EQ(build("v", "s", "e", "\t", "n", "o"), "HelpUrlPayload device ID cannot be null or empty.|deviceId");
    EXPECT_EQ(build("v", "s", "e", "d", "   ", "o"), "HelpUrlPayload device name cannot be null or empty.|deviceName");
    // The test for blanks is not limited to ASCII: this value consists of three bytes above 0x7F
    // and still counts as empty.
    EXPECT_EQ(build("v", "s", "e", "d", "n", "\xe3\x80\x80"),
              "HelpUrlPayload device OS cannot be null or empty.|deviceOs");
    Core::OmniraSDK& kit = *Kit;
    EXPECT_EQ(ArgumentErrorOf([&] { SupportSystem(&kit, "", "k"); }), "No Support host url provided.|host");
    EXPECT_EQ(ArgumentErrorOf([&] { SupportSystem(&kit, "h", ""); }), "No Api Key provided.|apiKey");
}

TEST_F(KitSupportSystemTest, RefusedEmptyAndBrokenRepliesAreFailedResults)
{
    LogIn(*Kit);
    const std::string path = "/api/v1/help-requests/generate-url";
    LoopbackResponse dropped;
    dropped.CloseWithoutAnswer = true;
    // Seven replies serve six calls. A dropped connection on a reused link is tried once more, so
    // the last call needs both dropped entries.
    WebApi.FailNext(path,
                    {LoopbackResponse::Json(R"({"error":"no"})", 503), LoopbackResponse::Json(" \n"),
                     LoopbackResponse::Json(R"({"url":"","error":"x"})"), LoopbackResponse::Json(R"({"error":"x"})"),
                     LoopbackResponse::Text("<html>"), dropped, dropped});
    EXPECT_EQ(Failure(), "[SupportApiClient] API call failed with status code: ServiceUnavailable.");
    // The body is a space and a newline. Blank content is treated as empty and is reported before
    // any JSON is parsed.
    EXPECT_EQ(Failure(), "[SupportApiClient] Empty response content.");
    // An empty url and a missing one give the same text, and the server's own error message is not
    // passed on.
    EXPECT_EQ(Failure(), "[SupportApiClient] GenerateHelpRequestUrlAsync returned null or empty URL.");
    EXPECT_EQ(Failure(), "[SupportApiClient] GenerateHelpRequestUrlAsync returned null or empty URL.");
    EXPECT_TRUE(
        Failure().starts_with("[SupportApiClient] GenerateHelpRequestUrlAsync Unexpected exception occurred: "));
    EXPECT_TRUE(
        Failure().starts_with("[SupportApiClient] GenerateHelpRequestUrlAsync Unexpected exception occurred: "));

    // A wrong key is the server's refusal like any other.
    Kit->Dispose();
    // The new system takes the place of the fixture's, so the next Failure() call sends the wrong
    // key.
    Support = Make<SupportSystem>("", "wrong-key");
    EXPECT_EQ(Failure(), "[SupportApiClient] API call failed with status code: Unauthorized.");
}

TEST_F(KitSupportSystemTest, WithoutASessionOrOverPlainHttpNothingIsSent)
{
    // Runs before LogIn on purpose. Once the session exists, the same call would get past this
    // check.
    EXPECT_TRUE(
        Failure().starts_with("[SupportApiClient] Session is invalid or expired for GenerateHelpRequestUrlAsync. "));
    LogIn(*Kit);
    TestSupport::LoopbackWebApiServer plain(TestSupport::LoopbackWebApiServer::DefaultApiKey,
                                            TestSupport::LoopbackHttpServer::Scheme::Http);
    Kit->Dispose();
    Support = Make<SupportSystem>(plain.Host());
    EXPECT_TRUE(
        Failure().starts_with("[SupportApiClient] GenerateHelpRequestUrlAsync Unexpected exception occurred: "));
    // Both servers are checked: the plain one for the second call, and the HTTPS one for the call
    // made without a session.
    EXPECT_TRUE(plain.Requests().empty());
    EXPECT_TRUE(WebApi.Requests().empty());
}

} // namespace SupportSystemTests
