/*
 * Measures offline time and asks for the server time against a loopback server whose "/info"
 * answer the test chooses. Track runs one measurement as a routine on the manager and returns when
 * it has ended, and the test advances Clock between measurements. Unanswered time builds up in the
 * preferences and leaves as an "offline_time" event at the next answer. The server-time tests
 * share the route and check the request itself and its failure value.
 */
#include "PublisherSDK/BrisvaneOfflineManager.h"
#include "PublisherSDK/BrisvaneServerManager.h"
#include "SdkTestSupport.h"

namespace
{

// The tracker against the loopback server's "/info"; the test moves the clock between measurements.
class BrisvaneOfflineManagerTest : public SdkTestSupport::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        // Set before Start, so a request made during start-up already finds the server unavailable
        // and cannot be taken for an answer.
        Server.Route("GET", "/info", TestSupport::LoopbackResponse::Text("unavailable", 500));
        ASSERT_TRUE(Start());
        BrisvaneOfflineManager::WaitForSecounds = BrisvaneManager::offlineWaitForSeconds;
    }

    // Wraps the tracker to signal its end. The flag is held by reference across frames, so the
    // caller's variable must live until the routine has finished.
    static Engine::Routine Step(bool& done)
    {
        Engine::Routine track = BrisvaneOfflineManager::OfflineTimeTracker();
        co_await track;
        done = true;
    }
    static Engine::Routine AskServerTime(int32_t& serverTime, bool& done)
    {
        Engine::Routine get = BrisvaneServerManager::GetServerTime(serverTime);
        co_await get;
        done = true;
    }
    // One measurement with the server answering `online`.
    void Track(bool online)
    {
        Server.Route("GET", "/info",
                     online ? TestSupport::LoopbackResponse::Json(R"({"ts_int":1767000000})")
                            : TestSupport::LoopbackResponse::Text("unavailable", 500));
        bool done = false;
        BrisvaneManager::instance->StartRoutine(Step(done));
        ASSERT_TRUE(RunUntil([&] { return done; }));
    }
    // Other events are recorded as well, so they are filtered by name; the context is the reported
    // number of seconds as text.
    std::vector<std::string> OfflineEvents() const
    {
        std::vector<std::string> contexts;
        for (const auto& event : Plugin->Events())
            if (event.Name == "offline_time")
                contexts.push_back(nlohmann::json::parse(event.Json).at("context").get<std::string>());
        return contexts;
    }
    // A key that was never written reads the same as one set back to zero.
    float Stored() { return Runtime->Preferences().GetFloat(BrisvaneOfflineManager::OfflineTimeKey, 0.0f); }
};

// Traced: 6 s is below the limit, so the stretch stays open; at 12 s it is stored and a new
// stretch starts. The last 4 s are below the limit when the answer comes, so "12" is reported and
// the store returns to zero.
TEST_F(BrisvaneOfflineManagerTest, StretchesOfTenSecondsOrMoreAreAddedAndReportedAtTheNextAnswer)
{
    Track(false); // opens the stretch
    Clock.Advance(6.0);
    Track(false);
    EXPECT_EQ(Stored(), 0.0f) << "under 10 s nothing is added yet";
    Clock.Advance(6.0);
    Track(false);
    float added = Stored();
    // The range leaves room for the little time that may pass while the frames of a measurement
    // run.
    EXPECT_GE(added, 12.0f);
    EXPECT_LT(added, 13.0f);
    Clock.Advance(4.0);
    Track(true); // the 4 s since the stretch restarted are not counted
    EXPECT_EQ(OfflineEvents(), std::vector<std::string>{"12"});
    EXPECT_EQ(Stored(), 0.0f);
    Track(true);
    EXPECT_EQ(OfflineEvents().size(), 1u) << "nothing more to report";
}

// If the answer did not close the 5 s stretch, the next failed measurement would see 35 s and
// store them, although the server had been reachable in between.
TEST_F(BrisvaneOfflineManagerTest, AnAnswerClosesAShortStretchSoItIsNotJoinedToALaterOne)
{
    Track(false);
    Clock.Advance(5.0);
    Track(true); // nothing stored, but the stretch is over
    Clock.Advance(30.0);
    Track(false); // a new stretch begins here
    Track(true);
    EXPECT_TRUE(OfflineEvents().empty());
    EXPECT_EQ(Stored(), 0.0f);
}

TEST_F(BrisvaneOfflineManagerTest, OfflineTimeStoredBeforeAPauseAndRestartIsReportedInTheNextRun)
{
    Track(false);
    Clock.Advance(15.0);
    Track(false);
    Runtime->SetApplicationPaused(true);
    NewRun();
    ASSERT_TRUE(Start());
    // This run has had no failed measurement of its own, so the 15 s can come only from the
    // preferences written before the restart.
    Track(true);
    ASSERT_EQ(OfflineEvents().size(), 1u);
    EXPECT_EQ(OfflineEvents()[0], "15");
}

TEST_F(BrisvaneOfflineManagerTest, TheServerTimeRequestCarriesTheTokenAndNeverHoldsTheFrame)
{
    Server.Route("GET", "/info",
                 TestSupport::LoopbackResponse::Delayed(TestSupport::LoopbackResponse::Json(R"({"ts_int":42})"), 0.3));
    int32_t serverTime = 0;
    BrisvaneManager::instance->StartRoutine(BrisvaneServerManager::GetServerTime(serverTime));
    int frames = 0;
    // The condition relies on GetServerTime writing -1 as soon as it starts: the variable begins
    // at 0, so without that the wait would end at once and the check for 42 would fail.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            ++frames;
            return serverTime != -1;
        }));
    EXPECT_EQ(serverTime, 42);
    EXPECT_GT(frames, 5) << "frames went on while the server was slow";
    auto requests = Server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Header("Authorization"), std::string("Bearer ") + SdkTestSupport::Token);
}

TEST_F(BrisvaneOfflineManagerTest, EveryFailedServerTimeAnswerGivesMinusOne)
{
    // One answer for each way to fail: an error status, text that is not JSON, JSON that is not an
    // object, and a valid answer that comes too late.
    const TestSupport::LoopbackResponse answers[] = {
        TestSupport::LoopbackResponse::Text("boom", 500),
        TestSupport::LoopbackResponse::Json("{not json"),
        TestSupport::LoopbackResponse::Json("[1,2]"),
        TestSupport::LoopbackResponse::Delayed(TestSupport::LoopbackResponse::Json(R"({"ts_int":7})"), 5.0),
    };
    for (const auto& answer : answers)
    {
        Server.Route("GET", "/info", answer);
        int32_t serverTime = 0;
        bool done = false;
        // The done flag is needed because -1 stands both for a request under way and for a failed
        // one, so the value alone cannot tell when to stop.
        BrisvaneManager::instance->StartRoutine(AskServerTime(serverTime, done));
        ASSERT_TRUE(RunUntil([&] { return done; }));
        EXPECT_EQ(serverTime, -1) << answer.Body;
    }
}

TEST(BrisvaneOfflineTimeFormat, RoundsHalvesToEven)
{
    // Both halves are exact in a float, so 37.5 and 36.5 test the rounding rule itself and not an
    // error in the representation.
    EXPECT_EQ(BrisvaneOfflineManager::AdjustTimeForAnalytics(37.5f), "38");
    EXPECT_EQ(BrisvaneOfflineManager::AdjustTimeForAnalytics(36.5f), "36");
    EXPECT_EQ(BrisvaneOfflineManager::AdjustTimeForAnalytics(12.2f), "12");
}

} // namespace
