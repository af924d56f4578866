#include "PublisherSDK/BrisvanePlatformManager.h"
#include "SdkTestSupport.h"

#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidMessageReceiver.h"
#include "platform/desktop/DeepLinkChannel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <fstream>
#include <future>
#include <regex>
#include <type_traits>

namespace
{

// Only the bridge can make the key a receiver takes, so nothing else can report a consent status.
static_assert(!std::is_default_constructible_v<Platform::AndroidMessageKey>);

class BrisvaneManagerTest : public SdkTestSupport::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Settings.configServerHost = "127.0.0.1:9"; // no config server: the packaged copy
    }
};

// Covers the two ways to send early: SendEvent refuses with false and the event is lost, while
// SendEventAfterInit keeps it until start-up is over.
TEST_F(BrisvaneManagerTest, StartUpSendsTheStartEventsInOrderAndHeldEventsAfterThem)
{
    EXPECT_FALSE(BrisvaneManager::SendEvent("too_early", "x")) << "dropped before start-up has finished";
    Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);
    BrisvaneManager::SendEventAfterInit("held", "later");

    ASSERT_TRUE(RunUntil([] { return Brisvane::initialized; }));
    // Held events may go out in frames after the initialized flag is set, so a few more are run
    // before the names are read.
    for (int i = 0; i < 3; ++i)
        Frame();

    std::vector<std::string> names = Plugin->EventNames();
    ASSERT_GE(names.size(), 5u);
    // Only the first four places are fixed. The held event is merely counted below, so other
    // events may stand between it and the start events.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"app_start", "app_store", "app_signature", "fcm_token"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "held"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "too_early"), 0);
    // The load time depends on the machine, so it is matched by pattern while the rest of the text
    // is exact.
    EXPECT_TRUE(std::regex_match(ContextOf("app_start"), std::regex("17062026; Load time: [0-9]+ms")))
        << ContextOf("app_start");
    EXPECT_EQ(ContextOf("app_store"), "com.android.vending");
    EXPECT_EQ(ContextOf("app_signature"), "3a:9f:04:c2:b1:7e:55:d0");
    EXPECT_EQ(ContextOf("held"), "later");

    std::string deviceId = BrisvaneManager::deviceId.value();
    EXPECT_EQ(deviceId, Platform::DeviceFacts::Ensure(*Runtime).UniqueDeviceId);
    EXPECT_EQ(Plugin->CrashReportUserId(), deviceId);
    auto keys = Plugin->CrashReportKeys();
    // The three init keys are present with an empty value: they mark how far start-up came. Note
    // that operator[] would also create a missing key as empty, so these lines check the value
    // alone.
    EXPECT_EQ(keys["app_init"], "");
    EXPECT_EQ(keys["remote_config_init"], "");
    EXPECT_EQ(keys["adjust_init"], "");
    EXPECT_EQ(keys["app_start"], deviceId);
    EXPECT_EQ(keys["app_store"], "com.android.vending");
    EXPECT_EQ(Plugin->InitCalls(),
              (std::vector<std::pair<std::string, std::string>>{{SdkTestSupport::Token, SdkTestSupport::GameId}}));
    EXPECT_EQ(BrisvaneManager::deviceIDFA, Platform::PublisherPluginStandIn::Settings{}.AdvertisingId);
}

TEST_F(BrisvaneManagerTest, OnlyTheExactDoneCountsAsConsent)
{
    struct Case
    {
        const char* Status;
        bool Warned;
    };
    // The comparison is case-sensitive: "done" is treated like an error text. Such a status only
    // adds a warning and does not stop start-up.
    const Case cases[] = {{"Done", false}, {"done", true}, {"Error: dialog failed", true}};
    for (const Case& c : cases)
    {
        Platform::PublisherPluginStandIn::Settings plugin;
        plugin.ConsentStatus = c.Status;
        // A fresh run is needed for each status, because the plugin's answer is part of its
        // settings and consent is asked for during start-up.
        NewRun(true, plugin);
        Engine::LogCapture log;

        EXPECT_TRUE(Start()) << c.Status << ": the wait always ends";

        EXPECT_EQ(BrisvaneManager::consentPopupStatus, c.Status);
        EXPECT_EQ(log.Contains("[Brisvane] The consent dialog ended without consent"), c.Warned) << c.Status;
    }
}

TEST_F(BrisvaneManagerTest, ADialogThatNeverAnswersKeepsTheSdkWaiting)
{
    Platform::PublisherPluginStandIn::Settings silent;
    silent.ConsentStatus = "";
    NewRun(true, silent);
    Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);
    // The frames are counted by hand because start-up is not expected to finish. Thirty frames
    // show that the SDK is still waiting at that point and that the remote configuration has not
    // gone ahead without consent.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(Brisvane::initialized);
    EXPECT_FALSE(BrisvaneRemoteConfig::initialized) << "the configuration waits for consent";
}

TEST_F(BrisvaneManagerTest, WithoutThePluginTheSdkStartsWithoutConsentOnThePackagedCopy)
{
    // The class has to go before Start, since start-up is when the consent dialog and the
    // advertising id are asked for. Both calls then fail, and each has a fallback value instead of
    // blocking the start.
    Runtime->GetSubsystem<Platform::AndroidBridge>()->RemoveClass(Platform::PublisherPluginStandIn::MainClass);
    Engine::LogCapture log;

    EXPECT_TRUE(Start());

    EXPECT_TRUE(log.Contains("[Brisvane] ShowGoogleCMPPopup failed"));
    EXPECT_EQ(BrisvaneManager::consentPopupStatus, "Error");
    EXPECT_EQ(BrisvaneManager::deviceIDFA, "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(log.Contains("[BrisvaneRemoteConfig] Using the packaged configuration"));
}

TEST_F(BrisvaneManagerTest, TheEntryPointCountsStartsAndRunsOncePerProcess)
{
    Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);
    // The repeated call in the same process must change nothing: the count stays 1 and no second
    // manager object appears.
    Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);
    EXPECT_EQ(BrisvaneManager::gameStartCount, 1);
    // Root objects are counted by name, since a lookup that returns one object would not reveal a
    // duplicate.
    size_t objects = 0;
    for (Engine::GameObject* root : Runtime->Scenes().PersistentScene().RootObjects())
        objects += root->GetName() == BrisvaneManager::ObjectName ? 1 : 0;
    EXPECT_EQ(objects, 1u);
    std::string deviceId = BrisvaneManager::deviceId.value();

    // The new run keeps the stored preferences, which is why the count goes on to 2 and the device
    // id is the one made in the first run.
    NewRun();
    Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);
    EXPECT_EQ(BrisvaneManager::gameStartCount, 2);
    EXPECT_EQ(BrisvaneManager::deviceId, deviceId) << "the stored id stays";
}

// An id already in the preferences decides the matter: then the file is ignored as a whole,
// campaign and noads included. Without one, the file's values are taken over, and an empty id in
// it is replaced by the device's own.
TEST_F(BrisvaneManagerTest, AnOlderInstallationsSettingsFileIsAdoptedOnce)
{
    struct Case
    {
        const char* Name;
        const char* File;
        bool HasOwnId;
        const char* ExpectedId; // "" checks that the device's id is used
        int NoAds;
        const char* Error;
    };
    const Case cases[] = {
        {"adopted", R"({"deviceId": "old-id", "campaign": "spring", "level": 4, "noads": true})", false, "old-id", 1,
         nullptr},
        {"empty id replaced", R"({"deviceId": "", "campaign": "spring", "noads": false})", false, "", 0, nullptr},
        {"own id kept", R"({"deviceId": "old-id", "campaign": "spring", "noads": true})", true, "mine", 0, nullptr},
        {"malformed", R"({"deviceId": "old-id", )", false, "", 0, "Error loading settings from JSON: "},
    };
    for (const Case& c : cases)
    {
        // Each case needs storage without the id that the case before it adopted; otherwise it
        // would count as an installation with its own id.
        NewRun(true);
        std::ofstream(Folder->Path / "BrisvaneSettings.json") << c.File;
        // Must be stored before Init, which is where the file is either adopted or passed over.
        if (c.HasOwnId)
            Runtime->Preferences().SetString("brisvane_deviceId", "mine");
        Engine::LogCapture log;

        Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);

        std::string expectedId =
            std::string(c.ExpectedId).empty() ? Platform::DeviceFacts::Ensure(*Runtime).UniqueDeviceId : c.ExpectedId;
        EXPECT_EQ(BrisvaneManager::deviceId, expectedId) << c.Name;
        EXPECT_EQ(Runtime->Preferences().GetInt("brisvane_noads", 0), c.NoAds) << c.Name;
        EXPECT_EQ(BrisvaneManager::noAds, c.NoAds == 1) << c.Name;
        // The empty-id case counts as adopted too: only its id is replaced, while its campaign
        // "spring" still arrives. A malformed file gives nothing, not even the deviceId that
        // stands before the break.
        bool adopted = !c.HasOwnId && c.Error == nullptr;
        EXPECT_EQ(BrisvaneManager::campaign, adopted ? "spring" : "") << c.Name;
        if (c.Error != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.Error)) << c.Name;
        }
        ResetStatics();
    }
}

TEST_F(BrisvaneManagerTest, TimestampsRoundHalvesToEven)
{
    // Exact halves go to the even neighbour: ...000.5 gives ...000 and ...001.5 gives ...002. A
    // double of this size still resolves far less than a microsecond's worth of digits either side
    // of .5001 and .4999, so those two round as ordinary values.
    const std::pair<double, int32_t> cases[] = {
        {1700000000.5, 1700000000},    {1700000001.5, 1700000002}, {1700000000.4999, 1700000000},
        {1700000000.5001, 1700000001}, {1700000000.0, 1700000000},
    };
    for (const auto& [seconds, rounded] : cases)
        EXPECT_EQ(BrisvaneManager::RoundTimestamp(seconds), rounded) << std::fixed << seconds;
}

TEST_F(BrisvaneManagerTest, OldConfigurationFilesOfOtherVersionsAreRemoved)
{
    // The SDK is not started here, so the runtime that supplies the app version has to be set by
    // hand.
    BrisvaneManager::runtime = Runtime.get();
    Platform::DeviceFacts::Ensure(*Runtime).AppVersion = "1.1";
    for (const char* name : {"GameConfig_g1_1.0", "GameConfig_g1_1.1", "Other_1.0"})
        std::ofstream(Folder->Path / name) << "{}";

    // A file goes when its name fits the pattern and does not belong to version 1.1. Other_1.0 is
    // also of an old version but does not fit, so it stays.
    BrisvaneManager::RemoveUnusedFiles(Folder->Path.string(), "GameConfig_*", false);

    EXPECT_FALSE(std::filesystem::exists(Folder->Path / "GameConfig_g1_1.0"));
    EXPECT_TRUE(std::filesystem::exists(Folder->Path / "GameConfig_g1_1.1"));
    EXPECT_TRUE(std::filesystem::exists(Folder->Path / "Other_1.0"));

    // Temporaries of a cache write that was killed go, of any version; one whose writer still runs stays.
    pid_t gone = ::fork();
    // The child leaves through _exit so that it neither runs the test program's exit handlers nor
    // flushes output buffers copied from the parent.
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The child has been waited for by now, so its process id is released; an ended child that
    // nobody has waited for would still occupy it.
    const std::string dead = ".tmp-" + std::to_string(gone) + "-0";
    const std::string alive = ".tmp-" + std::to_string(::getpid()) + "-0";
    // A temporary is named with a leading dot, the final file name, the writer's process id and a
    // number. For these the writer decides rather than the version: the dead writer's file goes
    // even for 1.1, and the pattern still protects Other_1.0.
    for (const std::string& name :
         {".GameConfig_g1_1.1" + dead, ".GameConfig_g1_1.0" + dead, ".GameConfig_g1_1.1" + alive, ".Other_1.0" + dead})
        std::ofstream(Folder->Path / name) << "{";
    BrisvaneManager::RemoveUnusedFiles(Folder->Path.string(), "GameConfig_*", false);
    EXPECT_FALSE(std::filesystem::exists(Folder->Path / (".GameConfig_g1_1.1" + dead)));
    EXPECT_FALSE(std::filesystem::exists(Folder->Path / (".GameConfig_g1_1.0" + dead)));
    EXPECT_TRUE(std::filesystem::exists(Folder->Path / (".GameConfig_g1_1.1" + alive)));
    EXPECT_TRUE(std::filesystem::exists(Folder->Path / (".Other_1.0" + dead)));
    EXPECT_TRUE(std::filesystem::exists(Folder->Path / "GameConfig_g1_1.1"));

    Engine::LogCapture log;
    // A folder that does not exist must end in a log line and not in an exception that would reach
    // the caller.
    BrisvaneManager::RemoveUnusedFiles((Folder->Path / "missing").string(), "GameConfig_*", true);
    EXPECT_TRUE(log.Contains("[Brisvane] GameConfig problem: "));
}

} // namespace

TEST_F(BrisvaneManagerTest, TheLoadTimeEventWritesItsNumbersAsQuotedDecimalsOncePerRun)
{
    ASSERT_TRUE(Start());
    Platform::AndroidBridge::Ensure(*Runtime).RegisterStaticMethod(
        Platform::PublisherPluginStandIn::ActivityClass, "getApplicationStartTimestamp",
        [](const std::vector<Platform::AndroidValue>&) -> Platform::AndroidValue { return int32_t{1767000000}; });
    Engine::ManualClock unixClock;
    unixClock.Set(1767000012.0);
    BrisvaneManager::unixClock = &unixClock;

    BrisvaneManager::LogGameLoadTime();
    BrisvaneManager::LogGameLoadTime();

    // The text is compared character by character, so the quotes around the numbers and the single
    // space after the first colon are part of the expected format.
    EXPECT_EQ(ContextOf("game_start"), R"({"load_time": "12","session_nr": "1"})");
    std::vector<std::string> names = Plugin->EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "game_start"), 1);
}

TEST_F(BrisvaneManagerTest, FrameRateAndPurchaseEventsCarryTheirLevelPlacementAndBatchFlag)
{
    ASSERT_TRUE(Start());
    // The purchase calls take no level or stage, so their events must carry these stored values, 4
    // and 2. The frame-rate call passes 7 and 3, which win over the stored ones.
    Runtime->Preferences().SetInt("brisvane_level", 4);
    Runtime->Preferences().SetInt("brisvane_stage", 2);
    // Drops the start-up events so that the indexes below line up with the three calls.
    Plugin->ClearEvents();

    BrisvaneManager::SendFPSEvent("ping", 7, 3, "[58,60]");
    BrisvaneManager::SendIAPEvent("iap", "{}", false);
    BrisvaneManager::SendIAPEvent("iap_placed", "shop_coins", "{}", true);

    std::vector<Platform::PublisherPluginStandIn::SentEvent> events = Plugin->Events();
    // An ASSERT, because the loop uses the same index for the events and for the three expected
    // rows.
    ASSERT_EQ(events.size(), 3u);
    struct Expected
    {
        int Level, Stage;
        const char* Context;
        const char* Placement;
        bool Batch;
        const char* Fps;
    };
    const Expected expected[] = {
        {7, 3, "", "", true, "[58,60]"}, {4, 2, "{}", "", false, ""}, {4, 2, "{}", "shop_coins", true, ""}};
    for (size_t i = 0; i < events.size(); ++i)
    {
        nlohmann::json record = nlohmann::json::parse(events[i].Json);
        EXPECT_EQ(record.at("level"), expected[i].Level) << events[i].Name;
        EXPECT_EQ(record.at("stage"), expected[i].Stage) << events[i].Name;
        EXPECT_EQ(record.at("context"), expected[i].Context) << events[i].Name;
        EXPECT_EQ(record.at("placement"), expected[i].Placement) << events[i].Name;
        EXPECT_EQ(record.at("batch_mode"), expected[i].Batch) << events[i].Name;
        // The frame-rate samples travel beside the JSON record, not inside it, and are empty for
        // purchases.
        EXPECT_EQ(events[i].Fps, expected[i].Fps) << events[i].Name;
    }
    EXPECT_EQ(BrisvaneManager::sha1(), "3a:9f:04:c2:b1:7e:55:d0");
}

TEST_F(BrisvaneManagerTest, TheLaunchLinkAndLinksHandedOverLaterAreSentAsDeeplinkEvents)
{
    // The launch link has to be in place before Start, because it is sent in the course of
    // start-up.
    Platform::DeviceFacts::Ensure(*Runtime).LaunchUrl = "birdtown://nest/7";
    ASSERT_NE(Platform::DeepLinkChannel::Listen(*Runtime), nullptr);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ContextOf("deeplink"), "birdtown://nest/7");

    Plugin->ClearEvents();
    std::string error;
    // The hand-over runs on its own thread while this one goes on running frames to serve the
    // listening side. The path is captured by value; error is captured by reference and read only
    // after the future is ready, so the threads never use it at the same time.
    std::future<Platform::DeepLinkChannel::HandOverResult> handOver =
        std::async(std::launch::async, [&, path = Platform::DeepLinkChannel::SocketPath(Folder->Path)]
                   { return Platform::DeepLinkChannel::HandOver(path, "birdtown://park?bench=2", error); });
    ASSERT_TRUE(RunUntil([&] { return handOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(handOver.get(), Platform::DeepLinkChannel::HandOverResult::Delivered) << error;
    // Delivery to the channel and sending the event are separate steps, so the event is looked for
    // only after two more frames.
    for (int i = 0; i < 2; ++i)
        Frame();
    EXPECT_EQ(ContextOf("deeplink"), "birdtown://park?bench=2");
    EXPECT_EQ(Platform::DeviceFacts::Ensure(*Runtime).LaunchUrl, "birdtown://park?bench=2");
}
