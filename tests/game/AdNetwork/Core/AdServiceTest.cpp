/*
 * Runs the ad service against HTTP servers on the loopback address and checks what it posts and
 * how answers and failures come back. SetUp points the configured addresses at the test's servers
 * before the service is used, and Fetch sets up one answer, sends the config request and runs the
 * task to its end. A failed config request comes back as a response holding an exception, whereas
 * a failed event report throws from the task's Result. The expected messages show which layer
 * failed, as layers put their own prefix before the inner text.
 */
#include "AdNetwork/Core/AdService.h"
#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/Core/AdServiceConfig.h"
#include "engine/async/CancellationTokenSource.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{

using namespace Zandori::AdService;
using TestSupport::LoopbackResponse;

// A full answer of the ad network; tests patch single members.
nlohmann::json Answer()
{
    // The member "extra" stands for one the mapping has to tolerate.
    // "start_pulse_after_time_in_sec" is absent, so a full answer is accepted without it; a later
    // test adds it with a bad value.
    return nlohmann::json::parse(R"({
      "promo_url": "http://127.0.0.1/a.mp4", "android_redirect_url": "https://store/a",
      "ios_redirect_url": "https://store/i", "media_type": "video/mp4", "asset": "a-1", "orig_asset_id": "o-1",
      "orientation": "portrait", "ios_store_id": "123", "extra": 5,
      "bundles": {"ios_bundle_id": "ib", "android_bundle_id": "ab"},
      "template": {"name": "tpl", "placement": "main",
        "popup": {"enabled": true, "max_impressions_per_session": 2, "show_close_button_after_time_in_sec": 3,
                  "visuals": {"title": "T", "description": "D", "button_text": "B"}},
        "native": {"enabled": true, "is_flow_b": true, "show_skip_button_after_time_in_sec": 4,
                   "visuals": {"get_button": {"text": "Get", "width_dp": 120},
                               "reward_texts": {"reward_text_size_sp": 14}}}}})");
}

class AdServiceTest : public TestSupport::WebFixture
{
protected:
    // Production and development each get a server, so the request counts show which address a
    // call went to.
    TestSupport::LoopbackHttpServer Server;
    TestSupport::LoopbackHttpServer DevServer;
    Engine::HttpClient Client{Runtime};
    // Optional because it is built in SetUp, once the addresses are set. Declared after the client
    // it is given, it is destroyed before it.
    std::optional<Core::AdService> Service;

    void SetUp() override
    {
        // These are static settings shared by all tests in the process, so each test sets them
        // again to its own servers.
        Core::AdServiceConfig::API_PROD_URL = Server.Url("/");
        Core::AdServiceConfig::API_DEV_URL = DevServer.Url("/");
        Service.emplace(Client, "bt", Core::AdEnvironment::Production);
    }

    // The last two values are left unset and must reach the request body as JSON nulls, not be
    // dropped from it.
    Requests::AdConfigRequest Request() { return {"android", "dev-1", "DE", "de", std::nullopt, std::nullopt}; }

    Responses::AdConfigResponse Fetch(LoopbackResponse answer)
    {
        // The route has to exist before the request goes out. The task then needs the runtime to
        // step, which RunUntilDone does.
        Server.Route("POST", "/v1/ad-network", std::move(answer));
        Engine::Task<Responses::AdConfigResponse> task = Service->GetAdConfigAsync(Request(), {});
        EXPECT_TRUE(RunUntilDone(task));
        return task.Result();
    }
    std::string FailureOf(LoopbackResponse answer)
    {
        Responses::AdConfigResponse response = Fetch(std::move(answer));
        EXPECT_TRUE(response.Failed());
        EXPECT_FALSE(response.AdEntity().has_value());
        // An unexpected success returns an empty text, so the caller's comparison fails instead of
        // an absent exception being read.
        return response.Failed() ? Engine::Exception::MessageOf(response.Exception()) : "";
    }
    // Serves the impression report as well as the click, since both take the same request type.
    Requests::AnalyticsEventRequest Click()
    {
        return {"click", "dev-1", {}, {}, "android", "a-1", "bt", "DE", "main", "A", "video", "tpl", "portrait"};
    }
};

TEST_F(AdServiceTest, FetchMapsTheAnswerAndPostsTheConfigBody)
{
    Responses::AdConfigResponse response = Fetch(LoopbackResponse::Json(Answer().dump()));

    // Stops the test here on failure, as the config dereferenced next would not be there.
    ASSERT_FALSE(response.Failed()) << Engine::Exception::MessageOf(response.Exception());
    const Models::AdConfig& config = *response.AdConfig();
    EXPECT_EQ(config.Placement(), "main");
    EXPECT_EQ(config.Template(), "tpl");
    EXPECT_EQ(config.Orientation(), "portrait");
    EXPECT_EQ(config.MaxImpressionsPerSession(), 2);
    EXPECT_EQ(config.AdVisuals().ButtonText, "B");
    EXPECT_EQ(config.InterstitialConfig().IosStoreId, "123");
    EXPECT_TRUE(config.InterstitialConfig().IsFlowB);
    // The 4 is the native section's skip button delay; the popup's close button delay is 3, so
    // mixing the two up would show.
    EXPECT_EQ(config.InterstitialConfig().SkipButtonDelaySec, 4);
    EXPECT_EQ(config.InterstitialConfig().Visuals.GetButton.WidthDp, 120);
    EXPECT_EQ(config.InterstitialConfig().Visuals.RewardTexts.RewardTextSize, 14);
    EXPECT_EQ(config.Bundles().AndroidBundleId, "ab");
    EXPECT_EQ(response.AdEntity()->OrigAssetId(), "o-1");
    // Must hold before the first request is read, because front() on an empty list is undefined.
    ASSERT_EQ(Server.RequestCount("/v1/ad-network"), 1u);
    TestSupport::LoopbackRequest sent = Server.Requests().front();
    EXPECT_EQ(sent.Header("Content-Type").value_or(""), "application/json; charset=utf-8");
    // Compared as raw text, so the order of members and the explicit nulls are part of what is
    // checked.
    EXPECT_EQ(sent.Body, R"({"game_code":"bt","platform":"android","device_id":"dev-1","country":"DE",)"
                         R"("language":"de","gaid":null,"idfa":null})");
}

TEST_F(AdServiceTest, FailuresComeBackAsLayeredMessages)
{
    // Failures of the call itself also carry the deserialization prefix. A 404 is thus wrapped
    // twice: the status message, then "API call failed", then this text. Errors found after
    // parsing carry the mapping prefix instead.
    const std::string unexpected = "[AdApiClient] Unexpected error during deserialization: ";
    const std::string mapping = "[AdEntityMapper] Failed to map AdConfigPayload: ";
    nlohmann::json noNative = Answer();
    noNative["template"].erase("native");
    nlohmann::json negative = Answer();
    negative["template"]["popup"]["max_impressions_per_session"] = -1;
    // Two members are bad at once, and the expected message names the placement, which fixes the
    // order in which they are checked.
    nlohmann::json blankPlacementEmptyMedia = Answer();
    blankPlacementEmptyMedia["template"]["placement"] = "  ";
    blankPlacementEmptyMedia["media_type"] = "";
    nlohmann::json emptyAndroid = Answer();
    emptyAndroid["android_redirect_url"] = "";
    struct Case
    {
        LoopbackResponse Answer;
        std::string Message;
    };
    std::vector<Case> cases = {
        {LoopbackResponse::Text("nope", 404),
         unexpected + "[AdApiClient] API call failed: [AdApiClient] API call failed with status code: NotFound."},
        {LoopbackResponse::Json("   "),
         unexpected + "[AdApiClient] API call failed: [AdApiClient] Empty response content received."},
        {LoopbackResponse::Json("{}"), unexpected + "[AdApiClient] Failed to deserialize AdConfigPayload."},
        {LoopbackResponse::Json(noNative.dump()),
         mapping + "[AdEntityMapper] Server response is not in the expected format."},
        {LoopbackResponse::Json(negative.dump()),
         mapping + "[AdConfig] MaxImpressionsPerSession cannot be negative. Received: -1"},
        {LoopbackResponse::Json(blankPlacementEmptyMedia.dump()),
         mapping + "[AdConfig] Placement cannot be null or empty."},
        {LoopbackResponse::Json(emptyAndroid.dump()),
         mapping + "Android Redirect URL cannot be null or empty.\nParameter name: androidUrl"},
    };
    // Each answer is moved into the call, so a case can be run once; its message stays intact for
    // the comparison.
    for (Case& c : cases)
        EXPECT_EQ(FailureOf(std::move(c.Answer)), c.Message);
    // Finding the text at position 0 makes this a prefix check, because the rest of the message is
    // the JSON parser's own wording.
    EXPECT_EQ(FailureOf(LoopbackResponse::Json("[1]")).rfind("[AdApiClient] Invalid JSON in response: ", 0), 0u);

    // A number past its field's range never wraps, and a member of another kind is the payload's own error.
    nlohmann::json huge = Answer();
    // This is above 2147483647, the largest signed 32-bit value. Wrapped, it would become
    // -1294967296 and be reported as a negative count by the mapping instead.
    huge["template"]["popup"]["max_impressions_per_session"] = 3000000000u;
    nlohmann::json text = Answer();
    text["template"]["native"]["enabled"] = "yes";
    nlohmann::json fraction = Answer();
    fraction["template"]["native"]["start_pulse_after_time_in_sec"] = 1.5;
    const std::pair<nlohmann::json, std::string> mistyped[] = {
        {huge, "member 'max_impressions_per_session' is out of range"},
        {text, "member 'enabled' is of the wrong type"},
        {fraction, "member 'start_pulse_after_time_in_sec' is of the wrong type"},
    };
    for (const auto& [answer, reported] : mistyped)
    {
        std::string message = FailureOf(LoopbackResponse::Json(answer.dump()));
        EXPECT_EQ(message.rfind(unexpected, 0), 0u) << message;
        // The reported part may stand anywhere after the prefix, so the text around it is left
        // open.
        EXPECT_NE(message.find(reported), std::string::npos) << message;
    }
}

TEST_F(AdServiceTest, NoConnectionAndCancellationNameTheirLayer)
{
    // The service already exists at this point, so the change takes effect because the address is
    // read when a call is made.
    Core::AdServiceConfig::API_PROD_URL = "http://127.0.0.1:1/";
    Engine::Task<Responses::AdConfigResponse> offline = Service->GetAdConfigAsync(Request(), {});
    ASSERT_TRUE(RunUntilDone(offline));
    EXPECT_EQ(
        Engine::Exception::MessageOf(offline.Result().Exception())
            .rfind(
                "[AdApiClient] Unexpected error during deserialization: [AdApiClient] Network error during API call: ",
                0),
        0u);

    Core::AdServiceConfig::API_PROD_URL = Server.Url("/");
    // The answer is held back so that the request is still waiting when it is cancelled.
    Server.Route("POST", "/v1/events", LoopbackResponse::Delayed(LoopbackResponse::Text(""), 5));
    Engine::CancellationTokenSource source;
    Engine::Task<> click = Service->SendClickEventAsync(Click(), source.Token());
    // Two frames let the request get under way first; cancelling at once would test a call that
    // had not started.
    Frames(2);
    source.Cancel();
    ASSERT_TRUE(RunUntilDone(click));
    try
    {
        // Result rethrows the task's exception, so reaching the next line means the cancellation
        // was lost.
        click.Result();
        ADD_FAILURE() << "a cancelled report completed";
    }
    catch (const AdSystemException& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("[AdApiClient] API request Failed - operation cancelled: ", 0), 0u);
        // The cause is kept inside the layered exception, so a caller can still get at it.
        EXPECT_NE(error.InnerException(), nullptr);
    }
}

TEST_F(AdServiceTest, ReportsJudgeTheStatusOnlyAndEnvironmentPicksTheAddress)
{
    // The answers are handed out one per request in this order, so the three reports below must
    // run one after another: 201 for the impression, 500 for the click and 599 for the preference.
    Server.Script(
        "POST", "/v1/events",
        {LoopbackResponse::Text("ignored", 201), LoopbackResponse::Text("", 500), LoopbackResponse::Text("", 599)});
    Engine::Task<> first = Service->SendImpressionEventAsync(Click(), {});
    ASSERT_TRUE(RunUntilDone(first));
    // A 201 with a body that is not JSON still succeeds, as reports do not parse what comes back.
    EXPECT_NO_THROW(first.Result());
    Engine::Task<> second = Service->SendClickEventAsync(Click(), {});
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_THROW(
        {
            try
            {
                second.Result();
            }
            catch (const AdSystemException& error)
            {
                EXPECT_STREQ(error.what(), "[AdApiClient] Ad click API call failed: InternalServerError");
                // Thrown on so that the outer check sees the exception too; without it the message
                // would be compared but the check would report that nothing was thrown.
                throw;
            }
        },
        AdSystemException);
    Requests::UserPreferenceRequest preference("unit", "dislike", "dev-1", {}, {});
    Engine::Task<> third = Service->SendUserPreferenceAsync(preference, {});
    ASSERT_TRUE(RunUntilDone(third));
    // 599 is not a standard status, yet it must fail like any other server error.
    EXPECT_THROW(third.Result(), AdSystemException);

    Core::AdService dev(Client, "bt", Core::AdEnvironment::Development);
    DevServer.Route("POST", "/v1/events", LoopbackResponse::Text(""));
    Engine::Task<> devClick = dev.SendClickEventAsync(Click(), {});
    ASSERT_TRUE(RunUntilDone(devClick));
    EXPECT_EQ(DevServer.RequestCount("/v1/events"), 1u);
    // Still the three scripted requests, so the development click did not reach the production
    // server as well.
    EXPECT_EQ(Server.RequestCount("/v1/events"), 3u);
}

TEST_F(AdServiceTest, EmptyGameCodeFailsConstruction)
{
    // The code is checked in the constructor, so a service without one never gets as far as
    // sending a request.
    EXPECT_THROW(Core::AdService(Client, "", Core::AdEnvironment::Production), AdSystemException);
}

} // namespace
