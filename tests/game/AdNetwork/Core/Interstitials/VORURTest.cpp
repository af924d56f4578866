#include "AdNetwork/Core/Interstitials/VORUR.h"
#include "AdNetwork/Core/AdService.h"
#include "AdNetwork/Core/AdServiceConfig.h"
#include "AdNetwork/Core/Interstitials/VORURCache.h"
#include "AdNetwork/Core/MainThreadDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/error/ArgumentException.h"
#include "platform/android/AdActivityStandIn.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebFixture.h"
#include "tests/game/AdNetwork/TestCreative.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using namespace Zandori::AdService;
using namespace Zandori::AdService::Core::Interstitials;
using TestSupport::LoopbackResponse;

const std::string& CreativeBytes = TestSupport::TestCreativeBytes();

class VORURTest : public TestSupport::WebFixture
{
protected:
    // Must be declared before Client, whose initialiser reads the certificate file from it so that
    // the client accepts this server.
    TestSupport::LoopbackHttpServer Server{TestSupport::LoopbackHttpServer::Scheme::Https};
    Engine::HttpClient Client{Runtime, {.CaFile = Server.CertificateFile()}};
    Platform::AdActivityStandIn* Activity = nullptr;
    Engine::LogCapture Log;
    // Taken while the fixture is built, on the same thread that later runs the test body;
    // callbacks are compared with it.
    std::thread::id MainThread = std::this_thread::get_id();

    void SetUp() override
    {
        Server.Route("GET", "/v.mp4", LoopbackResponse::Text(CreativeBytes));
        Server.Route("GET", "/w.mp4", LoopbackResponse::Text(CreativeBytes));
        Server.Route("GET", "/p.html", LoopbackResponse::Text("<html><script>run()</script></html>"));
        Server.Route("GET", "/slow.mp4", LoopbackResponse::Delayed(LoopbackResponse::Text(VideoBytes), 0.3));
        // Configured before Init, because the housekeeping that Init starts works on the cache
        // folder.
        VORURCache::Configure(Client, DataFolder.Path / "cache");
        // The machine running the tests may have no network but loopback.
        VORUR::SetReachability([] { return true; });
        Activity = &Platform::AdActivityStandIn::Install(Runtime);
        VORUR::Init(Runtime);
        // The sweep is finished before the test body starts, so it cannot overlap the test's own
        // downloads or touch files the test is checking.
        ASSERT_TRUE(RunUntilDone(VORUR::Housekeeping()));
    }
    void TearDown() override
    {
        // The order matters: once the workers are done nothing more is posted, the drain then
        // empties the queue, and Reset comes after the last report has been handled. An action
        // left in the static queue would run during the next test.
        Activity->WaitForWorkers();
        Core::MainThreadDispatcher::Drain();
        VORUR::Reset();
        VORUR::UnsubscribeAllEvents();
        VORUR::SetReachability({});
    }

    // Builds a valid request in which just the unit, asset, path and rewarded flag vary. The
    // reward texts are shared, so the request keeps them alive after this function returns.
    AdLoadRequest Request(const std::string& unit, const std::string& asset, const std::string& path,
                          bool rewarded = false)
    {
        auto texts = std::make_shared<AdRequestRewardTexts>();
        texts->RewardEarnedText = "Earned";
        return AdLoadRequest(unit, asset, Server.Url(path), "https://play.google.com/store/apps/details?id=b", "app",
                             "com.birdtown.other", "portrait", rewarded, 5, 6, 7, 8, true, nullptr, nullptr, nullptr,
                             texts);
    }
    // Loads one unit and runs frames until its loaded event. Subscribing comes before the load,
    // because interstitial loads answer the subscribers present at the start, and a unit that is
    // already ready answers before the call returns. A failed load does not set the flag and shows
    // up as a failed expectation.
    void Load(AdType kind, const AdLoadRequest& request)
    {
        bool done = false;
        auto& e = VORUR::Event();
        auto& loaded = kind == AdType::Interstitial ? e.OnInterstitialLoadedEvent
                       : kind == AdType::Rewarded   ? e.OnRewardedLoadedEvent
                                                    : e.OnPlayableLoadedEvent;
        Engine::EventConnection connection = loaded.Subscribe([&](std::string, AdInfo) { done = true; });
        if (kind == AdType::Interstitial)
            VORUR::LoadInterstitial(request);
        else if (kind == AdType::Rewarded)
            VORUR::LoadRewarded(request);
        else
            VORUR::LoadPlayable(request);
        EXPECT_TRUE(RunUntil([&] { return done; }));
        // The handler writes to a local of this function, so it must be gone before the return, or
        // the next load of this kind would write to a dead variable.
        loaded.Unsubscribe(connection);
    }
};

TEST_F(VORURTest, AnAdFromTheNetworkIsCachedAndShownWithCallbacksOnTheMainThread)
{
    Core::AdServiceConfig::API_PROD_URL = Server.Url("/");
    // The raw string pieces join into one JSON object, with the loopback address of the video
    // spliced in as promo_url. Its orig_asset_id, creative-9, becomes the asset id of the request
    // and so decides the name of the cached file.
    Server.Route(
        "POST", "/v1/ad-network",
        LoopbackResponse::Json(R"({"promo_url":")" + Server.Url("/v.mp4") +
                               R"(","android_redirect_url":"https://play.google.com/x","ios_redirect_url":"i",)"
                               R"("media_type":"video/mp4","asset":"a","orig_asset_id":"creative-9",)"
                               R"("orientation":"portrait","template":{"name":"t","placement":"main",)"
                               R"("popup":{},"native":{"enabled":true}}})"));
    Core::AdService service(Client, "bt", Core::AdEnvironment::Production);
    Engine::Task<Responses::AdConfigResponse> fetch =
        service.GetAdConfigAsync({"android", "dev", "DE", "de", std::nullopt, std::nullopt}, {});
    ASSERT_TRUE(RunUntilDone(fetch));
    ASSERT_FALSE(fetch.Result().Failed());
    const Models::AdEntity& ad = *fetch.Result().AdEntity();

    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    auto& e = VORUR::Event();
    e.OnInterstitialDisplayedEvent += [&](std::string id, AdInfo) { events.push_back("displayed " + id); };
    e.OnInterstitialHiddenEvent += [&](std::string, AdInfo info) { events.push_back("hidden " + info.Placement); };
    // Unlike Request(), this passes no reward texts, and the launch later carries a text size of
    // -1. The unit's last flag is true, yet the launch must still not use the second flow.
    AdLoadRequest request("unit-1", ad.OrigAssetId(), ad.Url(), "", "app", "com.birdtown.other", "portrait", false, 1,
                          2, 3, 4, true);
    Load(AdType::Interstitial, request);
    EXPECT_TRUE(VORUR::IsInterstitialReady("unit-1"));
    EXPECT_TRUE(Log.Contains("[VORURCache] Video downloaded successfully."));
    fs::path cached = VORURCache::GetLocalPathForAsset("creative-9");
    EXPECT_TRUE(fs::exists(cached));

    int closed = 0;
    // The call returns before the ad closes. The displayed event has been raised by then, as the
    // check below runs without a frame in between, while hidden and the close callback need
    // frames.
    ASSERT_TRUE(VORUR::ShowInterstitial("unit-1", "level_end",
                                        [&]
                                        {
                                            ++closed;
                                            threads.push_back(std::this_thread::get_id());
                                        }));
    EXPECT_EQ(events, std::vector<std::string>{"displayed unit-1"});
    // A shown unit is used up at once and needs a new load before it can be shown again.
    EXPECT_FALSE(VORUR::IsInterstitialReady("unit-1"));
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }));
    EXPECT_EQ(events, (std::vector<std::string>{"displayed unit-1", "hidden level_end"}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{MainThread});
    // The activity reports an impression as well; it is logged and dropped, so the event list
    // above holds a single displayed entry.
    EXPECT_TRUE(Log.Contains("impression already fired for unit-1"));
    std::vector<Platform::AndroidIntent> started = Activity->Started();
    ASSERT_EQ(started.size(), 1u);
    const auto& extras = started[0].Extras;
    EXPECT_EQ(std::get<std::string>(extras.at("VIDEO_PATH")), cached.string());
    EXPECT_FALSE(std::get<bool>(extras.at("IS_FLOW_B"))) << "interstitials never use the second flow";
    EXPECT_EQ(std::get<int32_t>(extras.at("REWARD_TEXT_SIZE_SP")), -1);
    // The key is absent for an interstitial, not present with the value false.
    EXPECT_EQ(extras.count("IS_PLAYABLE"), 0u);
    EXPECT_TRUE(fs::exists(cached)) << "the creative stays cached for the next load";
}

TEST_F(VORURTest, OverlappingShowsEachAnswerTheirOwnCaller)
{
    Load(AdType::Rewarded, Request("r1", "c1", "/v.mp4", true));
    Load(AdType::Rewarded, Request("r2", "c2", "/w.mp4", true));
    std::vector<std::string> answers;
    ASSERT_TRUE(
        VORUR::ShowRewarded("r1", "p", [&](bool earned) { answers.push_back("r1 " + std::to_string(earned)); }));
    // Starts before the first show has answered, since no frame has run. A single shared callback
    // slot would lose r1's answer or give it to r2.
    ASSERT_TRUE(
        VORUR::ShowRewarded("r2", "p", [&](bool earned) { answers.push_back("r2 " + std::to_string(earned)); }));
    ASSERT_TRUE(RunUntil([&] { return answers.size() >= 2; }));
    // Two answers are in; the wait and the extra frames give a surplus third one time to arrive
    // and spoil the comparison.
    Activity->WaitForWorkers();
    Frames(2);
    // The two shows run on separate workers and may finish in either order.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"r1 1", "r2 1"}));
    EXPECT_TRUE(std::get<bool>(Activity->Started()[0].Extras.at("IS_FLOW_B")));
    EXPECT_FALSE(VORUR::IsRewardedReady("r1"));
}

TEST_F(VORURTest, AFailedLaunchAnswersFalseAndEndsTheShowOnce)
{
    Load(AdType::Rewarded, Request("r1", "c1", "/v.mp4", true));
    // Removed after the load, so the unit is ready and the launch itself is what fails.
    Platform::AndroidBridge::Ensure(Runtime).RemoveClass(Platform::AdActivityStandIn::ActivityClass);
    std::vector<bool> answers;
    // The failure is known during the call, so it returns false and the callback gets false too.
    // The frames that follow would bring out a second answer.
    EXPECT_FALSE(VORUR::ShowRewarded("r1", "p", [&](bool earned) { answers.push_back(earned); }));
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Log.Contains("[UANativeBridge] Failed to get AdActivity class!"));
}

TEST_F(VORURTest, AResultAfterTheFailureReportIsIgnored)
{
    Load(AdType::Interstitial, Request("i1", "c1", "/v.mp4"));
    fs::path cached = VORURCache::GetLocalPathForAsset("c1");
    // The unit is still marked ready, so the show starts and returns true; the failure comes
    // later, from the activity.
    fs::resize_file(cached, 0); // the activity cannot play it and reports failed, then finished(false)
    int closed = 0, failed = 0, hidden = 0;
    VORUR::Event().OnInterstitialDisplayFailedEvent += [&](std::string, ErrorInfo) { ++failed; };
    VORUR::Event().OnInterstitialHiddenEvent += [&](std::string, AdInfo) { ++hidden; };
    ASSERT_TRUE(VORUR::ShowInterstitial("i1", "p", [&] { ++closed; }));
    Activity->WaitForWorkers();
    Frames(3);
    // Two reports arrive for one show and the first settles it: the caller is told once, the
    // failed event fires, and the finished report raises no hidden event.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(fs::exists(cached)) << "an unplayable creative is deleted";
    EXPECT_FALSE(VORUR::IsInterstitialReady("i1"));
}

TEST_F(VORURTest, APlayablePageIsNeverRunAndTheShowFails)
{
    Load(AdType::Playable, Request("pl", "page", "/p.html"));
    std::string failure;
    std::vector<bool> answers;
    VORUR::Event().OnPlayableDisplayFailedEvent += [&](std::string, ErrorInfo error) { failure = error.Message; };
    // Accepted here, because the page is cached and the unit ready. The refusal comes from the
    // activity, so the callback's false and the failed event arrive during later frames.
    ASSERT_TRUE(VORUR::ShowPlayable("pl", "p", [&](bool ok) { answers.push_back(ok); }));
    Activity->WaitForWorkers();
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(failure.empty());
    EXPECT_TRUE(std::get<bool>(Activity->Started()[0].Extras.at("IS_PLAYABLE")));
    // As with an unplayable video, the failed page is removed from the cache, so a later load has
    // to fetch it again.
    EXPECT_FALSE(fs::exists(VORURCache::GetLocalPathForHtml("page")));
}

TEST_F(VORURTest, GuardsRefuseUnknownUnreadyAndOfflineShows)
{
    std::vector<std::string> failures;
    VORUR::Event().OnInterstitialDisplayFailedEvent += [&](std::string, ErrorInfo e) { failures.push_back(e.Message); };
    VORUR::Event().OnInterstitialLoadFailedEvent += [&](std::string, ErrorInfo e) { failures.push_back(e.Message); };
    EXPECT_FALSE(VORUR::ShowInterstitial("nope", "p", {}));
    VORUR::SetReachability([] { return false; });
    // Refused before a request goes out, as the count of 0 below shows. The unit is registered all
    // the same: its show is answered with "Ad not ready", while the unknown unit got "Ad unit not
    // loaded".
    VORUR::LoadInterstitial(Request("off", "c9", "/v.mp4"));
    EXPECT_FALSE(VORUR::ShowInterstitial("off", "p", {}));
    // No frame has run so far, so these refusals raise their events before the refused call
    // returns.
    EXPECT_EQ(failures, (std::vector<std::string>{"Ad unit not loaded", "No internet connection", "Ad not ready"}));
    EXPECT_EQ(Server.RequestCount("/v.mp4"), 0u);
    // The constructor itself rejects ftp. Plain http passes it and is turned down later by the
    // load, through an event instead of an exception.
    EXPECT_THROW(AdLoadRequest("u", "a", "ftp://x", "", "app", "b", "o", false, 0, 0, 0, 0, false),
                 Engine::ArgumentException);

    // A creative over plain http is never fetched: the load fails through its event.
    VORUR::SetReachability([] { return true; });
    TestSupport::LoopbackHttpServer plain;
    plain.Route("GET", "/v.mp4", LoopbackResponse::Text(CreativeBytes));
    failures.clear();
    VORUR::LoadInterstitial(AdLoadRequest("plain", "c8", plain.Url("/v.mp4"), "", "app", "com.birdtown.other",
                                          "portrait", false, 0, 0, 0, 0, false));
    Frames(3);
    EXPECT_EQ(failures, std::vector<std::string>{"Creative URL must use https"});
    EXPECT_TRUE(Log.Contains("[VORUR] Interstitial plain not loaded: the creative's address is not https"));
    EXPECT_EQ(plain.RequestCount("/v.mp4"), 0u);
    EXPECT_FALSE(VORUR::IsInterstitialReady("plain"));
}

TEST_F(VORURTest, LoadsOfAFetchingOrReadyUnitDownloadNothingMore)
{
    auto& e = VORUR::Event();
    std::vector<std::string> heard;
    e.OnInterstitialLoadedEvent += [&](std::string id, AdInfo) { heard.push_back("loaded " + id); };
    e.OnInterstitialLoadFailedEvent += [&](std::string id, ErrorInfo) { heard.push_back("failed " + id); };

    VORUR::LoadInterstitial(Request("i1", "c1", "/slow.mp4"));
    // The second load joins nothing and answers nobody: it is logged and dropped, so one download
    // gives one loaded event.
    VORUR::LoadInterstitial(Request("i1", "c1", "/slow.mp4"));
    // Interstitial loads answer the subscribers present when they started; this one came too late.
    int late = 0;
    e.OnInterstitialLoadedEvent += [&](std::string, AdInfo) { ++late; };
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
    Frames(3);
    EXPECT_EQ(heard, std::vector<std::string>{"loaded i1"});
    EXPECT_EQ(late, 0);
    EXPECT_EQ(Server.RequestCount("/slow.mp4"), 1u);
    EXPECT_TRUE(Log.Contains("[VORUR] Interstitial i1 is already loading"));

    // A ready unit answers at once, before the call returns, and fetches nothing.
    VORUR::LoadInterstitial(Request("i1", "c1", "/slow.mp4"));
    // Checked without running a frame. The late subscriber hears this one, because it was present
    // when this load started.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded i1", "loaded i1"}));
    EXPECT_EQ(late, 1);
    EXPECT_EQ(Server.RequestCount("/slow.mp4"), 1u);
    EXPECT_TRUE(Log.Contains("[VORUR] Interstitial i1 is already loaded"));

    // A unit of another kind with the same creative finds it cached.
    Load(AdType::Rewarded, Request("r1", "c1", "/slow.mp4", true));
    // The file is found by asset id, so the count stays at 1 although the unit and the ad kind
    // differ.
    EXPECT_EQ(Server.RequestCount("/slow.mp4"), 1u);

    // Playables are tried offline, and a subscriber added during the download still hears it.
    VORUR::SetReachability([] { return false; });
    int playableLoaded = 0;
    // Started before the subscription below on purpose, which is why Load(), with its subscription
    // first, is not used.
    VORUR::LoadPlayable(Request("pl", "page", "/p.html"));
    e.OnPlayableLoadedEvent += [&](std::string, AdInfo) { ++playableLoaded; };
    ASSERT_TRUE(RunUntil([&] { return playableLoaded == 1; }));
    EXPECT_TRUE(VORUR::IsPlayableReady("pl"));
}

TEST_F(VORURTest, ASubscriberThatThrowsTurnsTheLoadIntoAFailureButTheUnitStaysReady)
{
    std::vector<std::string> failures;
    // The exception leaves the event while the load is still finishing, so it is reported as a
    // load failure with the exception's text. The file is cached and the unit was ready already,
    // so it can still be shown.
    VORUR::Event().OnRewardedLoadedEvent += [](std::string, AdInfo) { throw std::runtime_error("listener broke"); };
    VORUR::Event().OnRewardedLoadFailedEvent += [&](std::string, ErrorInfo e) { failures.push_back(e.Message); };
    VORUR::LoadRewarded(Request("r1", "c1", "/v.mp4", true));
    ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures, std::vector<std::string>{"listener broke"});
    EXPECT_TRUE(Log.Contains("[VORUR] Failed to load rewarded r1: listener broke"));
    EXPECT_TRUE(VORUR::IsRewardedReady("r1"));
}

// Puts each ad kind into four situations and records what a refused show tells its caller.
// Interstitials answer by event, since their close callback does not run on a refusal, and
// playables by event and callback. No handler for rewarded display failures is subscribed, so the
// rewarded rows speak for the callback alone. A unit already on screen gives no answer, because
// its first caller is still owed one.
TEST_F(VORURTest, RefusedShowsAnswerTheirCallerOnceAndAShowingUnitNotAtAll)
{
    struct Case
    {
        AdType Kind;
        const char* Situation;
        std::vector<std::string> Heard; // display-failed events, then the callback's answers
    };
    const Case cases[] = {
        {AdType::Interstitial, "unknown", {"event Ad unit not loaded"}},
        {AdType::Interstitial, "fetching", {"event Ad not ready"}},
        {AdType::Interstitial, "offline", {"event No internet connection"}},
        {AdType::Interstitial, "showing", {}},
        {AdType::Rewarded, "unknown", {"callback 0"}},
        {AdType::Rewarded, "fetching", {"callback 0"}},
        {AdType::Rewarded, "offline", {"callback 0"}},
        {AdType::Rewarded, "showing", {}},
        {AdType::Playable, "unknown", {"event Ad unit not loaded", "callback 0"}},
        {AdType::Playable, "fetching", {"event Ad not ready", "callback 0"}},
        {AdType::Playable, "offline", {"event No internet connection", "callback 0"}},
        {AdType::Playable, "showing", {}},
    };
    std::vector<std::string> heard;
    auto& e = VORUR::Event();
    e.OnInterstitialDisplayFailedEvent +=
        [&](std::string, ErrorInfo error) { heard.push_back("event " + error.Message); };
    e.OnPlayableDisplayFailedEvent += [&](std::string, ErrorInfo error) { heard.push_back("event " + error.Message); };
    auto show = [&](AdType kind, const std::string& id)
    {
        auto answer = [&](bool ok) { heard.push_back("callback " + std::to_string(ok)); };
        return kind == AdType::Interstitial ? VORUR::ShowInterstitial(id, "p", [&] { heard.push_back("closed"); })
               : kind == AdType::Rewarded   ? VORUR::ShowRewarded(id, "p", answer)
                                            : VORUR::ShowPlayable(id, "p", answer);
    };
    // Numbers the units u1 to u12 in table order. The check after the loop names u8, the rewarded
    // unit that is showing, so reordering the rows breaks it.
    int serial = 0;
    for (const Case& test : cases)
    {
        const std::string situation = test.Situation;
        std::string id = "u";
        id += std::to_string(++serial);
        // A separate asset for each case; a shared one would already be cached, and the fetching
        // cases would be ready too early.
        std::string asset = "c";
        asset += id;
        const bool playable = test.Kind == AdType::Playable;
        AdLoadRequest request = Request(id, asset,
                                        situation == "fetching" ? "/slow.mp4"
                                        : playable              ? "/p.html"
                                                                : "/v.mp4");
        // Started but not awaited: the 0.3 second delay keeps the unit fetching while the show is
        // refused.
        if (situation == "fetching")
        {
            if (test.Kind == AdType::Interstitial)
                VORUR::LoadInterstitial(request);
            else if (test.Kind == AdType::Rewarded)
                VORUR::LoadRewarded(request);
            else
                VORUR::LoadPlayable(request);
        }
        else if (situation != "unknown")
            Load(test.Kind, request);
        // Switched off after the load, which needs the network to fetch the creative.
        if (situation == "offline")
            VORUR::SetReachability([] { return false; });
        if (situation == "showing")
        {
            // The first show has to succeed; the one under test is the second, made while this one
            // runs.
            ASSERT_TRUE(show(test.Kind, id)) << id;
        }
        // Drops what the first show has reported, so the list holds just the answers of the
        // refused show. No frame runs before the comparison, so those answers come within the
        // call.
        heard.clear();

        EXPECT_FALSE(show(test.Kind, id)) << id << " " << situation;
        EXPECT_EQ(heard, test.Heard) << id << " " << situation;

        // Let the running download or show end before the next case.
        VORUR::SetReachability([] { return true; });
        heard.clear();
        if (situation == "fetching")
        {
            EXPECT_TRUE(RunUntil(
                [&]
                {
                    return test.Kind == AdType::Interstitial ? VORUR::IsInterstitialReady(id)
                           : test.Kind == AdType::Rewarded   ? VORUR::IsRewardedReady(id)
                                                             : VORUR::IsPlayableReady(id);
                }));
        }
        if (situation == "showing")
        {
            // The answer now comes from the first show, so the refused second one has not taken it
            // away.
            EXPECT_TRUE(RunUntil([&] { return !heard.empty(); }));
        }
        Activity->WaitForWorkers();
        Frames(3);
    }
    EXPECT_TRUE(Log.Contains("[VORUR] Rewarded u8 is already showing"));
}

TEST_F(VORURTest, ResetForgetsUnitsAndSilencesEveryRunningShow)
{
    Load(AdType::Rewarded, Request("r1", "c1", "/v.mp4", true));
    Load(AdType::Rewarded, Request("r2", "c2", "/w.mp4", true));
    std::vector<std::string> answers;
    ASSERT_TRUE(VORUR::ShowRewarded("r1", "p", [&](bool) { answers.push_back("r1"); }));
    ASSERT_TRUE(VORUR::ShowRewarded("r2", "p", [&](bool) { answers.push_back("r2"); }));

    // A download still running when the SDK is reset ends on its own, outside every table.
    std::vector<std::string> loaded;
    VORUR::Event().OnInterstitialLoadedEvent += [&](std::string id, AdInfo) { loaded.push_back(id); };
    VORUR::LoadInterstitial(Request("i1", "c9", "/slow.mp4"));
    // Two shows and a download are under way. The shows lose their callbacks, while the download
    // still reports to the subscriber it started with, but its unit is not entered again.
    VORUR::Reset();
    // Before Init again a load reaches neither its caller nor the load events; the log has it.
    EXPECT_NO_THROW(VORUR::LoadInterstitial(Request("early", "c8", "/v.mp4")));
    EXPECT_TRUE(Log.Contains("[VORUR] SDK not initialized. Call VORUR.Init() first."));
    EXPECT_FALSE(VORUR::IsInterstitialReady("early"));
    VORUR::Init(Runtime);
    VORUR::Init(Runtime);
    EXPECT_TRUE(Log.Contains("[VORUR] SDK already initialized"));
    // The loaded event marks the end of the download from before the reset. Waiting for the
    // workers and five frames then gives the two silenced shows time to report.
    ASSERT_TRUE(RunUntil([&] { return !loaded.empty(); }));
    Activity->WaitForWorkers();
    Frames(5);
    EXPECT_EQ(answers, std::vector<std::string>{}) << "pending callbacks are dropped, not called";
    EXPECT_EQ(loaded, std::vector<std::string>{"i1"});
    EXPECT_FALSE(VORUR::IsInterstitialReady("i1"));
    std::string failure;
    VORUR::Event().OnInterstitialDisplayFailedEvent += [&](std::string, ErrorInfo error) { failure = error.Message; };
    EXPECT_FALSE(VORUR::ShowInterstitial("i1", "p", {}));
    // This message, and not "Ad not ready", shows that the unit is unknown: the finished download
    // has not put it back.
    EXPECT_EQ(failure, "Ad unit not loaded");
}

TEST(MainThreadDispatcherTest, DrainRunsActionsInOrderOutsideTheLockAndSurvivesErrors)
{
    using Zandori::AdService::Core::MainThreadDispatcher;
    Engine::LogCapture log;
    std::vector<int> ran;
    // The first action shows that the order is kept; the second throws, and the third must still
    // run after it.
    MainThreadDispatcher::RunOnMainThread([&] { ran.push_back(1); });
    MainThreadDispatcher::RunOnMainThread([] { throw std::runtime_error("boom"); });
    MainThreadDispatcher::RunOnMainThread(
        [&]
        {
            // Another thread posts while this action runs; it must not wait for the drain.
            std::thread poster([&] { MainThreadDispatcher::RunOnMainThread([&] { ran.push_back(3); }); });
            // The limit of two seconds keeps the loop from spinning forever if the posted action
            // does not show up in the count.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (MainThreadDispatcher::PendingCount() == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // After the join the other action is certainly queued, and 2 is recorded after that.
            // The result 1, 2, 3 therefore shows that an action posted during a drain runs in that
            // same drain, after the one in progress.
            poster.join();
            ran.push_back(2);
        });
    MainThreadDispatcher::Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("[MainThreadDispatcher] Error executing action: "));
}

} // namespace
