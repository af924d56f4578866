#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidMessageReceiver.h"
#include "platform/android/PublisherPluginStandIn.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/RecordingUrlOpener.h"
#include "support/RuntimeFixture.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using Platform::AndroidBridge;
using Platform::AndroidException;
using Platform::AndroidValue;

// Records the messages its object receives and the thread they arrive on.
class RecordingReceiver : public Engine::Behaviour, public Platform::IAndroidMessageReceiver
{
public:
    // The one method name this receiver takes. Any other is turned down with false, which the
    // bridge reports as an object without a receiver.
    std::string Accepts = "OnStatus";
    std::vector<std::pair<std::string, std::string>> Received;
    // Grows together with Received, so the same index in both describes one message.
    std::vector<std::thread::id> Threads;

    bool ReceiveAndroidMessage(const Platform::AndroidMessageKey&, const std::string& method,
                               const std::string& text) override
    {
        if (method != Accepts)
            return false;
        Received.emplace_back(method, text);
        Threads.push_back(std::this_thread::get_id());
        return true;
    }
};

class AndroidBridgeTest : public TestSupport::WebFixture
{
protected:
    AndroidBridge& Bridge = AndroidBridge::Ensure(Runtime);

    RecordingReceiver& MakeReceiver(const std::string& name)
    {
        // The object's name is the address that SendMessage uses, so it has to match exactly.
        Engine::GameObject& object = PersistentScene().CreateGameObject(name);
        return *object.AddComponent<RecordingReceiver>();
    }
};

TEST_F(AndroidBridgeTest, CallsReachTheirHandlersAndUnknownNamesThrow)
{
    Bridge.RegisterStaticMethod(
        "com.example.Plugin", "join",
        [](const std::vector<AndroidValue>& arguments)
        { return AndroidValue(std::get<std::string>(arguments.at(0)) + std::get<std::string>(arguments.at(1))); });
    // Throws an ordinary C++ exception. The loop below catches only AndroidException, so the
    // bridge has to convert it and keep its text.
    Bridge.RegisterStaticMethod("com.example.Plugin", "fail",
                                [](const std::vector<AndroidValue>&) -> AndroidValue
                                { throw std::runtime_error("java.lang.IllegalStateException"); });
    // Stored as a boolean, which the cases below rely on when they read the field as a String and
    // expect a refusal.
    Bridge.SetStaticField("com.example.Plugin", "Ready", true);

    EXPECT_EQ(Bridge.CallStaticString("com.example.Plugin", "join", {std::string("a"), std::string("b")}), "ab");
    EXPECT_TRUE(Bridge.GetStaticBool("com.example.Plugin", "Ready"));
    // Checked before the table runs, because one of its cases calls join again.
    EXPECT_EQ(Bridge.CallCount("com.example.Plugin", "join"), 1u);

    struct Case
    {
        std::function<void()> Call;
        const char* Message;
    };
    // The messages are fragments to be found in the full text. An unknown class, an unknown method
    // and a wrong type each have their own wording.
    const Case cases[] = {
        {[&] { Bridge.CallStatic("com.example.Missing", "join"); }, "No class com.example.Missing"},
        {[&] { Bridge.CallStatic("com.example.Plugin", "leave"); }, "No static method leave"},
        {[&] { Bridge.CallStatic("com.example.Plugin", "fail"); }, "IllegalStateException"},
        {[&] {
             // The call itself succeeds and gives "ab"; it is the typed getter that refuses a
             // String where an int was asked for.
             Bridge.CallStaticInt("com.example.Plugin", "join", {std::string("a"), std::string("b")});
         },
         "gave String, not int"},
        {[&] { Bridge.GetStaticString("com.example.Plugin", "Ready"); }, "gave boolean, not String"},
        {[&] { Bridge.GetStaticBool("com.example.Plugin", "Missing"); }, "No static field Missing"},
        {[&] {
             Bridge.StartActivity({"com.example.Activity", "android.intent.action.VIEW", {}});
         },
         "No activity com.example.Activity"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.Call();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no exception; expected " << c.Message;
        }
        catch (const AndroidException& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
}

TEST_F(AndroidBridgeTest, MessagesFromAnyThreadArriveOnTheMainThreadAtTheNamedObject)
{
    RecordingReceiver& receiver = MakeReceiver("[Receiver]");
    RecordingReceiver& other = MakeReceiver("[Other]");
    std::thread plugin([&] { Bridge.SendMessage("[Receiver]", "OnStatus", "Done"); });
    // Once joined, the message has surely been sent, so an empty list afterwards shows that
    // sending only queues it.
    plugin.join();
    EXPECT_TRUE(receiver.Received.empty()) << "delivered in the frame, not on the plugin's thread";

    Frame();

    ASSERT_EQ(receiver.Received.size(), 1u);
    EXPECT_EQ(receiver.Received[0].second, "Done");
    EXPECT_EQ(receiver.Threads[0], std::this_thread::get_id());
    EXPECT_TRUE(other.Received.empty());
}

TEST_F(AndroidBridgeTest, UndeliverableMessagesAreLoggedAndDropped)
{
    MakeReceiver("[Receiver]");
    Engine::LogCapture log;
    Bridge.SendMessage("[Nobody]", "OnStatus", "Done");
    // The object exists here but accepts only OnStatus, so this takes a different path from the
    // unknown name above.
    Bridge.SendMessage("[Receiver]", "OnSomethingElse", "x");

    Frame();

    EXPECT_TRUE(log.Contains("[AndroidBridge] No object named [Nobody]"));
    EXPECT_TRUE(log.Contains("[AndroidBridge] The object [Receiver] has no receiver for OnSomethingElse"));
}

TEST_F(AndroidBridgeTest, ThePluginStandInAnswersFromItsOwnThreads)
{
    RecordingReceiver& consent = MakeReceiver(Platform::PublisherPluginStandIn::SdkObjectName);
    // Set before the plugin is called, as the receiver would otherwise turn the consent answer
    // away.
    consent.Accepts = "GooleCMPCallback";
    Platform::PublisherPluginStandIn::Settings settings;
    auto& plugin = Platform::PublisherPluginStandIn::Install(Runtime, settings);
    const char* main = Platform::PublisherPluginStandIn::MainClass;

    // Answers are held until the pending state has been checked: with no delay, an answer
    // thread could otherwise clear the flag before the test reads it.
    plugin.HoldAnswers(true);
    Bridge.CallStatic(main, "ShowGoogleCMPPopup");
    Bridge.CallStatic(main, "determineAdvertisingInfo");
    // Several frames pass while the answers are held, so a message that slipped through would have
    // been delivered by now.
    Frames(3);
    EXPECT_TRUE(Bridge.GetStaticBool(main, "CheckIdfa"));
    EXPECT_EQ(Bridge.GetStaticString(main, "IDFA"), "");
    EXPECT_TRUE(consent.Received.empty());
    plugin.HoldAnswers(false);
    // The two answers come independently and in no fixed order, so both conditions have to hold
    // before the checks below. Frames must keep running, since the consent message is delivered
    // only in one.
    ASSERT_TRUE(RunUntil([&] { return !consent.Received.empty() && !Bridge.GetStaticBool(main, "CheckIdfa"); }));

    EXPECT_EQ(consent.Received[0].second, "Done");
    EXPECT_EQ(consent.Threads[0], std::this_thread::get_id());
    EXPECT_EQ(Bridge.GetStaticString(main, "IDFA"), settings.AdvertisingId);
    Bridge.CallStatic(main, "SendEvent", {std::string("app_start"), std::string("{}"), std::string()});
    EXPECT_EQ(plugin.EventNames(), std::vector<std::string>{"app_start"});
    // One event has been sent so far, and the counter stands at 1.
    EXPECT_EQ(Bridge.CallStaticInt(main, "getEventSeq"), 1);
}

} // namespace

namespace
{

TEST(AndroidBridgeUrlTest, AddressesAreRecordedAndHandedToTheInstalledOpener)
{
    // Declared before the runtime so that it is destroyed after it, and the data folder outlives
    // its user.
    TestSupport::TempDataFolder folder;
    Engine::Runtime runtime(TestSupport::TestRuntimeOptions(folder));
    Platform::AndroidBridge& bridge = Platform::AndroidBridge::Ensure(runtime);
    EXPECT_FALSE(bridge.OpenUrl("https://example.org/a")) << "with no opener it is only recorded";

    auto opener = std::make_shared<TestSupport::RecordingUrlOpener>();
    // The test keeps its own share of the opener so that it can change the answer and read what
    // was opened.
    bridge.SetUrlOpener(opener);
    EXPECT_TRUE(bridge.OpenUrl("https://example.org/b"));
    // A refusing opener makes OpenUrl return false, but the address was still handed over and
    // recorded, so it appears in both lists below.
    opener->Accepts = false;
    EXPECT_FALSE(bridge.OpenUrl("https://example.org/c"));

    EXPECT_EQ(opener->Opened, (std::vector<std::string>{"https://example.org/b", "https://example.org/c"}));
    EXPECT_EQ(bridge.OpenedUrls(),
              (std::vector<std::string>{"https://example.org/a", "https://example.org/b", "https://example.org/c"}));
}

} // namespace
