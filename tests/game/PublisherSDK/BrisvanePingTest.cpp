/*
 * Checks the periodic "ping" event with its frame-rate samples, the new plugin session after a
 * long absence, and the contents of the named level and income events. The fixture starts the SDK,
 * then swaps in a manual Unix clock and clears the recorded events, so each test sees only its
 * own. Play time passes by running frames, while time away passes by moving UnixClock without any
 * frame.
 */
#include "SdkTestSupport.h"

namespace
{

class BrisvanePingTest : public SdkTestSupport::SdkFixture
{
protected:
    Engine::ManualClock UnixClock;

    void SetUp() override
    {
        SdkFixture::SetUp();
        UnixClock.Set(1767000000.0);
        ASSERT_TRUE(Start());
        BrisvaneManager::unixClock = &UnixClock;
        Plugin->ClearEvents();
    }
    // Counts sixty frames to the second; adding 0.5 before the cast rounds to the nearest frame,
    // so 30.5 s is 1830 frames.
    void RunSeconds(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            Frame();
    }
    struct Ping
    {
        int Level;
        std::vector<int> Samples;
    };
    // The level comes from the event's record, but the samples are a separate text that is itself
    // a JSON list and needs its own parse.
    std::vector<Ping> Pings() const
    {
        std::vector<Ping> pings;
        for (const auto& event : Plugin->Events())
            if (event.Name == "ping")
                pings.push_back({nlohmann::json::parse(event.Json).at("level").get<int>(),
                                 nlohmann::json::parse(event.Fps).get<std::vector<int>>()});
        return pings;
    }
    long Count(const std::string& name) const
    {
        auto names = Plugin->EventNames();
        return std::count(names.begin(), names.end(), name);
    }
};

TEST_F(BrisvanePingTest, PingsEveryTwentySecondsAndWhenALevelStartsWithTheSamplesOfThatStretch)
{
    // Expected pings: one at 20 s, one at the level start at 30.5 s, and, as the interval begins
    // again there, two more at about 50 s and 70 s. The run ends at 75.5 s, before a fifth is due.
    RunSeconds(30.5);
    BrisvaneManager::LevelStart(3, "town");
    RunSeconds(45.0);

    std::vector<Ping> pings = Pings();
    ASSERT_EQ(pings.size(), 4u);
    EXPECT_EQ(pings[0].Level, 0);
    EXPECT_EQ(pings[1].Level, 0) << "the level-start ping describes the time outside";
    EXPECT_EQ(pings[2].Level, 3);
    EXPECT_EQ(pings[3].Level, 3);
    // 20 s, then the 10 s up to the level start (the sample of the changing tick is not kept), then 20 s.
    EXPECT_EQ(pings[0].Samples.size(), 19u);
    EXPECT_GE(pings[1].Samples.size(), 9u);
    EXPECT_LE(pings[1].Samples.size(), 11u);
    EXPECT_EQ(pings[2].Samples.size(), 19u);
    for (const Ping& ping : pings)
        for (int fps : ping.Samples)
        {
            EXPECT_GE(fps, 55);
            EXPECT_LE(fps, 65);
        }
    // About 75 s were played in all, inside and outside the level, so play time is counted in
    // both.
    EXPECT_GE(Runtime->Preferences().GetInt("brisvane_play_time", 0), 74);
    EXPECT_EQ(BrisvaneManager::FormatFpsList({58, 60, 59}), "[58,60,59]");
}

TEST_F(BrisvanePingTest, OnlyAnAbsenceOfTwoMinutesOrMoreStartsANewPluginSession)
{
    struct Case
    {
        double AwaySeconds;
        bool Paused;
        bool NewSession;
    };
    // The limit is inclusive: 119 s keeps the session and 120 s starts a new one. Losing focus is
    // enough, and a pause of 5 s does not shorten the limit.
    const Case cases[] = {{119.0, false, false}, {120.0, false, true}, {300.0, true, true}, {5.0, true, false}};
    for (const Case& c : cases)
    {
        size_t initsBefore = Plugin->InitCalls().size();
        long startsBefore = Count("app_start");
        // A paused app gets both callbacks, pause before focus loss and resume before focus gain.
        // The case of 300 s must still give one new session, not one for each callback.
        if (c.Paused)
            Runtime->SetApplicationPaused(true);
        Runtime->SetApplicationFocus(false);
        UnixClock.Advance(c.AwaySeconds);
        if (c.Paused)
            Runtime->SetApplicationPaused(false);
        Runtime->SetApplicationFocus(true);
        // Compared with the count taken before, because the plugin's records pile up over the
        // cases. No frame runs in between, so the session has to start within the callbacks
        // themselves.
        EXPECT_EQ(Plugin->InitCalls().size() - initsBefore, c.NewSession ? 1u : 0u) << c.AwaySeconds;
        EXPECT_EQ(Count("app_start") - startsBefore, c.NewSession ? 1 : 0) << c.AwaySeconds;
    }
    // The start-up event was cleared in SetUp, so this one comes from a return to the app; it
    // carries no load time.
    EXPECT_EQ(ContextOf("app_start"), "");
}

TEST_F(BrisvanePingTest, NamedEventsCarryTheirLevelsStagesAndContexts)
{
    BrisvaneManager::LevelStart(2, "Bob's \"big\" level");
    BrisvaneManager::StageStart(2, 5, "x");
    // The place contains quotes and braces that would end the string and add a member if they were
    // pasted in as they are. They must arrive escaped, as part of the value.
    BrisvaneManager::SoftIncome(10, 110, "shop\"},\"hack\":{");
    BrisvaneManager::LevelComplete(2, R"({"level_name":"as is"})");
    BrisvaneManager::ProgressionCompleted("w\\1", "s", 4, 30);
    BrisvaneManager::LevelFail(4, "");

    auto events = Plugin->Events();
    ASSERT_EQ(events.size(), 6u);
    auto record = [&](size_t i) { return nlohmann::json::parse(events[i].Json); };
    // The context is JSON text stored as a string inside the record, so it takes a second parse.
    // Events whose context is plain text, such as "x", are compared through record instead.
    auto context = [&](size_t i) { return nlohmann::json::parse(record(i).at("context").get<std::string>()); };

    EXPECT_EQ(events[0].Name, "level_start");
    EXPECT_EQ(record(0)["level"], 2);
    EXPECT_EQ(context(0), nlohmann::json({{"level_name", "Bob's \"big\" level"}}));
    EXPECT_EQ(record(1)["stage"], 5);
    EXPECT_EQ(record(1)["context"], "x");
    EXPECT_EQ(events[2].Name, "soft_income");
    // SoftIncome is given no level or stage; it takes 2 and 5 from the LevelStart and StageStart
    // calls before it.
    EXPECT_EQ(record(2)["level"], 2);
    EXPECT_EQ(record(2)["stage"], 5);
    // Compared as raw text, which also fixes the order of the members; a comparison of parsed
    // objects would not notice a change of order.
    EXPECT_EQ(record(2)["context"].get<std::string>(), R"({"amount":10,"total":110,"place":"shop\"},\"hack\":{"})");
    // LevelComplete passes its text on untouched, whereas LevelStart wraps the name it is given in
    // an object.
    EXPECT_EQ(record(3)["context"], R"({"level_name":"as is"})");
    EXPECT_FALSE(BrisvaneManager::_level_started);
    EXPECT_EQ(context(4)["world"], "w\\1");
    EXPECT_EQ(context(4)["duration"], 30);
    EXPECT_EQ(record(5)["context"], "");
    EXPECT_EQ(Runtime->Preferences().GetInt("brisvane_level", 0), 2) << "only LevelStart moves the stored level";
}

} // namespace
