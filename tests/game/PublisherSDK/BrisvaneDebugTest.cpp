/*
 * Checks how exceptions raised through the engine's log become engine_exception events. Most tests
 * set a manual clock, raise a message and read the reports back at once, with no frame in between,
 * so they rely on the report going out during the raise. The duplicate list and the time of the
 * last event live in BrisvaneDebug and outlast Plugin->ClearEvents(), which empties only the
 * record of what was sent. Tests use that to tell a dropped repeat from a message that was never
 * seen.
 */
#include "SdkTestSupport.h"

#include "PublisherSDK/BrisvaneDebug.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace
{

class ThrowsInUpdate final : public Engine::Behaviour
{
public:
    // Throws on every frame, so one component gives a steady run of identical exceptions.
    void Update() override { throw std::runtime_error("the pigeon fell off the roof"); }
};
BIRDTOWN_REGISTER_COMPONENT(ThrowsInUpdate)

class BrisvaneDebugTest : public SdkTestSupport::SdkFixture
{
protected:
    // Set by hand, so the five second window does not depend on how many frames have run.
    Engine::ManualClock Unscaled;

    void SetUp() override
    {
        SdkFixture::SetUp();
        ASSERT_TRUE(Start());
        BrisvaneDebug::unscaledClock = &Unscaled;
        // Drops the events of start-up, so the tests see only their own.
        Plugin->ClearEvents();
    }
    // The context is a JSON text inside the event's JSON, hence the two parses. A context that is
    // not valid JSON throws here and fails the test.
    std::vector<nlohmann::json> Reports() const
    {
        std::vector<nlohmann::json> reports;
        for (const auto& event : Plugin->Events())
            if (event.Name == "engine_exception")
                reports.push_back(
                    nlohmann::json::parse(nlohmann::json::parse(event.Json).at("context").get<std::string>()));
        return reports;
    }
    // The clock must be set before the raise, since the time is read while the message is handled.
    void ExceptionAt(double seconds, const std::string& message, const std::string& stack = "at Bird.Update")
    {
        Unscaled.Set(seconds);
        Engine::LogMessages::Raise(message, stack, Engine::LogType::Exception);
    }
};

TEST_F(BrisvaneDebugTest, ARepeatWithinFiveSecondsOfTheLastReportIsDroppedAndQuietEmptiesTheList)
{
    // The message at 9 comes six seconds after the report at 3, so it is sent and the list is
    // emptied without keeping it. That is why the same text at 10 is sent again, although only one
    // second has passed.
    ExceptionAt(3.0, "boom");
    ExceptionAt(4.0, "boom");
    ExceptionAt(9.0, "boom");
    ExceptionAt(10.0, "boom");
    EXPECT_EQ(Reports().size(), 3u) << "sent at 3, dropped at 4, sent at 9 (list cleared), sent at 10 as new";

    Plugin->ClearEvents();
    ExceptionAt(11.0, "first");
    ExceptionAt(12.0, "second");
    // Still a repeat although "second" came in between: the whole list is searched, not just the
    // latest entry.
    ExceptionAt(12.5, "first");
    std::vector<nlohmann::json> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].at("exception"), "first");
    EXPECT_EQ(reports[1].at("exception"), "second");
    EXPECT_EQ(reports[1].at("stackTrace"), "at Bird.Update");
    EXPECT_EQ(reports[1].at("build"), "1");
    EXPECT_TRUE(reports[1].contains("scene"));
}

TEST_F(BrisvaneDebugTest, OnlyExceptionMessagesAreReported)
{
    for (Engine::LogType type :
         {Engine::LogType::Error, Engine::LogType::Assert, Engine::LogType::Warning, Engine::LogType::Log})
    {
        // The clock is moved off zero so that a wrongly updated timestamp would differ from the
        // 0.0 expected below.
        Unscaled.Set(1.0);
        Engine::LogMessages::Raise("not an exception", "", type);
    }
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(BrisvaneDebug::ExceptionList().empty());
    EXPECT_EQ(BrisvaneDebug::LastEventTimestamp(), 0.0f);
}

TEST_F(BrisvaneDebugTest, ContextsAreValidJsonWhateverTheMessageHolds)
{
    ExceptionAt(1.0, "quote \" backslash \\ newline \n brace }", "at \"Nest\".Update\t\x01");
    std::vector<nlohmann::json> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("exception"), "quote \" backslash \\ newline \n brace }");
    EXPECT_EQ(reports[0].at("stackTrace"), "at \"Nest\".Update\t\x01");
    // Members in the record's order.
    std::string context = nlohmann::json::parse(Plugin->Events().back().Json).at("context");
    // Checked in the raw text because nlohmann::json sorts its keys. Sorted order would put
    // "build" before "stackTrace" and "exception" before "scene", so both checks would fail on it.
    EXPECT_LT(context.find("\"scene\""), context.find("\"exception\""));
    EXPECT_LT(context.find("\"stackTrace\""), context.find("\"build\""));
}

TEST_F(BrisvaneDebugTest, ReportsAreCutToNineThousandUtf16Units)
{
    struct Case
    {
        size_t Scene, Message, Stack;
        size_t ExpectMessage, ExpectStack;
    };
    // The scene takes its room first, then the message, then the stack. In the first case 9000 -
    // 10 - 100 leaves 8890 for the stack; in the second the message is cut to 8990 and nothing
    // remains. A scene of 9500 empties both.
    const Case cases[] = {
        {10, 100, 9500, 100, 8890},
        {10, 9200, 9500, 8990, 0},
        {10, 100, 200, 100, 200},
        {9500, 100, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        std::string message(c.Message, 'm');
        std::string stack(c.Stack, 's');
        BrisvaneDebug::CapReport(std::string(c.Scene, 'c'), message, stack);
        EXPECT_EQ(message.size(), c.ExpectMessage) << c.Scene << "/" << c.Message << "/" << c.Stack;
        EXPECT_EQ(stack.size(), c.ExpectStack) << c.Scene << "/" << c.Message << "/" << c.Stack;
    }
    // A character outside the basic plane counts two units and is never split.
    std::string message(8998, 'm');
    // Two characters of four bytes in UTF-8 and two units in UTF-16. After 8998 units of message
    // there is room for exactly one of them.
    std::string stack = "\xF0\x9F\x90\xA6\xF0\x9F\x90\xA6";
    BrisvaneDebug::CapReport("", message, stack);
    EXPECT_EQ(stack, "\xF0\x9F\x90\xA6");
    message.assign(8999, 'm');
    stack = "\xF0\x9F\x90\xA6";
    BrisvaneDebug::CapReport("", message, stack);
    EXPECT_EQ(stack, "") << "one unit of room cannot hold half a character";
}

TEST_F(BrisvaneDebugTest, TheDuplicateListStaysCappedUnderAStormOfDifferentExceptions)
{
    const size_t storm = BrisvaneDebug::MaxExceptionList + 20;
    // Steps of 0.01 seconds keep the messages close together, so the list is limited by its cap
    // and not emptied by a quiet spell.
    for (size_t i = 0; i < storm; ++i)
        ExceptionAt(1.0 + 0.01 * static_cast<double>(i), "failure " + std::to_string(i));
    EXPECT_EQ(Reports().size(), storm);
    EXPECT_EQ(BrisvaneDebug::ExceptionList().size(), BrisvaneDebug::MaxExceptionList);
    // The newest are still known as repeats.
    Plugin->ClearEvents();
    ExceptionAt(2.5, "failure " + std::to_string(storm - 1));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(BrisvaneDebugTest, WithCustomEventsOffNothingIsSentButTheListAndTimeStillMove)
{
    // The switch stops the sending only, so duplicates are still tracked while it is on.
    BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom = true;
    ExceptionAt(2.0, "boom");
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(BrisvaneDebug::ExceptionList().size(), 1u);
    EXPECT_EQ(BrisvaneDebug::LastEventTimestamp(), 2.0f);
}

TEST_F(BrisvaneDebugTest, AnExceptionThrownFromAComponentBecomesOneReport)
{
    // The manual clock would stand still here, so it is detached before frames are run.
    BrisvaneDebug::unscaledClock = nullptr;
    Engine::LogCapture quiet;
    Engine::GameObject& thrower = Runtime->Scenes().PersistentScene().CreateGameObject("Crasher");
    thrower.AddComponent<ThrowsInUpdate>();
    for (int i = 0; i < 120; ++i)
        Frame();
    std::vector<nlohmann::json> reports = Reports();
    ASSERT_EQ(reports.size(), 1u) << "two seconds of throwing frames are one report";
    EXPECT_NE(reports[0].at("exception").get<std::string>().find("the pigeon fell off the roof"), std::string::npos);
    EXPECT_EQ(reports[0].at("stackTrace"), "at ThrowsInUpdate.Update of 'Crasher'");

    // A different text is no repeat, so it is reported even right after the other one.
    Brisvane::LogException("reported by the game", "at Game");
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(BrisvaneDebugTest, NothingIsHeardOnceTheManagerIsDisabled)
{
    BrisvaneManager::instance->GetGameObject().SetActive(false);
    ExceptionAt(1.0, "boom");
    EXPECT_TRUE(Reports().empty());
    BrisvaneManager::instance->GetGameObject().SetActive(true);
    // The same text as before: had the disabled manager still put it in the list, this one would
    // be dropped as a repeat and the count would be 0.
    ExceptionAt(2.0, "boom");
    EXPECT_EQ(Reports().size(), 1u);
}

} // namespace
