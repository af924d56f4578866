// The town as the game loads it, online against the loopback game server and the publisher's web
// API: the player opens the settings from the HUD, turns the sound off (the mixer follows and the
// choice outlives the scene), presses support (only an https link of the help service opens), and
// reward letters reach the mailbox from the socket and from a session's listing, each once.
#include "engine/ui/UiTestSupport.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "Server/Core/AuthManager.h"
#include "Server/Core/LoginService.h"
#include "Server/Core/SessionManager.h"
#include "Server/Services/MailBoxService.h"
#include "Server/Services/SupportService/SupportService.h"
#include "UI/Settings/SettingsScreen.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/web/HttpClient.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/DeviceFacts.h"
#include "platform/gameserver/GameServerEndpoint.h"
#include "support/LoopbackGameServer.h"
#include "support/LoopbackWebApiServer.h"
#include "support/RecordingUrlOpener.h"

#include <chrono>
#include <thread>

using namespace Engine;
using Skyvarn::Server::Core::LoginState;

namespace
{

// Makes the client accept the certificate authority in caFile, which the loopback web API's own
// https certificate needs. Being a function, it can set the options and still serve as a member's
// initialiser.
Engine::HttpClient& TrustingClient(Engine::Runtime& runtime, const std::string& caFile)
{
    Engine::HttpClientOptions options;
    options.CaFile = caFile;
    return runtime.AddSubsystem(std::make_unique<Engine::HttpClient>(runtime, options));
}

// Runs the whole town against two servers on this machine. SetUp points every endpoint at them and
// only then loads the town, because the login begins with the load. Tests act by tapping and wait
// with RunUntil wherever an answer has to come from a server.
class SettingsInTownTest : public TestSupport::UiFixture
{
protected:
    // Members are initialised in the order they are declared: WebApi has to exist before Http,
    // which asks it for its certificate file.
    TestSupport::LoopbackGameServer Server;
    TestSupport::LoopbackWebApiServer WebApi;
    Engine::HttpClient& Http = TrustingClient(Runtime, WebApi.CertificateFile());
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<ContextSystem>(Runtime, "templates/ProjectContext"));
    // Takes the place of the device's browser and notes each link in Opened, so a test can see
    // what would have been opened.
    std::shared_ptr<TestSupport::RecordingUrlOpener> Opener = std::make_shared<TestSupport::RecordingUrlOpener>();
    // Set again by each LoadTown, so objects found in an earlier town should be looked up anew
    // after a reload.
    Engine::Scene* Town = nullptr;

    void SetUp() override
    {
        // Press taps at a position worked out from the layout, so the screen size is fixed.
        Ui.SetScreenSize({1280.0f, 720.0f});
        // The game's requests go over plain http, while the socket has its own port and
        // certificate file.
        Platform::GameServerEndpoint endpoint;
        endpoint.Scheme = "http";
        endpoint.Host = endpoint.SocketHost = "127.0.0.1";
        endpoint.Port = Server.Port();
        endpoint.SocketPort = Server.Socket().Port();
        endpoint.ServerKey = Server.ServerKey();
        endpoint.CaFile = Server.Socket().CertificateFile();
        Platform::GameServerEndpoint::Set(Runtime, endpoint);
        Server.AddRpc("omnira_client_user_update_metadata_rpc",
                      [](const std::string&, const std::string&) { return std::string("{}"); });
        // The SDK is not started here, so the values it would supply are written straight into its
        // static fields; TearDown clears them.
        BrisvaneManager::initialized = true;
        BrisvaneManager::appVersion = "1.0.0";
        BrisvaneManager::sessionId = "session-1";
        BrisvaneManager::deviceId = "device-1";
        BrisvaneManager::device = "Desk";
        BrisvaneManager::deviceOS = "Linux";
        BrisvaneConfig::remoteConfig.omnira.production = {"https", WebApi.Host().substr(8), "", WebApi.ApiKey()};
        WebApi.SetHelpLinkReply(R"({"url":")" + WebApi.Host() + R"(/h/1"})");
        Platform::AndroidBridge::Ensure(Runtime).SetUrlOpener(Opener);
        // Replaces the check of the network, so that support does not depend on the connection of
        // the machine running the test.
        Contexts.ProjectContainer().Resolve<SupportService>().Reachable = [] { return true; };
        LoadTown();
    }
    // Both are static and would carry this test's servers into the next test.
    void TearDown() override
    {
        BrisvaneManager::ResetForNewRun();
        BrisvaneConfig::remoteConfig.omnira.production = {};
    }
    void LoadTown()
    {
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
        Town = Runtime.Scenes().ActiveScene();
        Frames(10);
    }
    // Frames until `done` holds, with real time between them for the servers' answers.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 20.0)
    {
        // The deadline is real time, not game time, because the servers answer on real time
        // however many frames have run. A condition that already holds returns true without
        // running a frame.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Resolves from the container of the scene now loaded, so after LoadTown it gives the new
    // town's services.
    template <typename T> T& Service() { return Contexts.SceneContainer().Resolve<T>(); }
    // By name anywhere in the town (or under `under`), inactive objects included; the first found.
    GameObject& Named(const char* name, GameObject* under = nullptr)
    {
        // Depth first, a parent before its children, so of several objects with one name the first
        // in the hierarchy wins.
        std::function<GameObject*(Transform&)> search = [&](Transform& at) -> GameObject*
        {
            if (at.GetGameObject().GetName() == name)
                return &at.GetGameObject();
            for (int i = 0; i < at.ChildCount(); ++i)
                if (GameObject* found = search(*at.GetChild(i)))
                    return found;
            return nullptr;
        };
        std::vector<GameObject*> roots = under != nullptr ? std::vector<GameObject*>{under} : Town->RootObjects();
        for (GameObject* root : roots)
            if (GameObject* found = search(root->GetTransform()))
                return *found;
        // A reference has to be returned, so a missing name is reported and then thrown, which
        // ends the test there.
        ADD_FAILURE() << name;
        throw std::runtime_error(name);
    }
    // A part of the settings screen; other screens of the town have parts of the same names.
    GameObject& Part(const char* name) { return Named(name, &Named("SettingsScreen")); }
    // Goes through the input as a player's tap does instead of calling the button's handler.
    void Press(GameObject& target) { Tap(ScreenOf(*target.GetComponent<RectTransform>())); }
    // 999 stands for a parameter the mixer does not have; it matches neither 0 nor -80, so a
    // missing one fails the check.
    float MasterDb()
    {
        auto& audio = Contexts.ProjectContainer().Resolve<Velmora::Audio::AudioManager>();
        return audio.GetAudioMixerGroup()->Mixer().GetFloat("MasterVolume").value_or(999.0f);
    }
    // The voices have a mixer of their own, reached through the scene's manager, so muting must be
    // seen on both.
    float VoiceDb() { return Service<ActorVoicelineManager>().VoiceGroup()->GetFloat("MasterVolume").value_or(999.0f); }
    // Keeps the mailbox's own order, which the last check of the letters test compares.
    std::vector<std::string> Letters()
    {
        std::vector<std::string> ids;
        for (const MailNotificationPayload& letter : Service<MailBoxService>().MailList())
            ids.push_back(letter.Id);
        return ids;
    }
};

// Letters differ only in their id, so the id is what tells a repeated delivery from a new letter.
// The content is JSON text inside a string, not a nested object.
nlohmann::ordered_json Letter(const std::string& id)
{
    return {{"id", id},
            {"subject", "Tournament"},
            {"content", R"({"reward":{"reward_type":"MoneyOnly","money_amount":500},"top":5,"rank":2,"score":1200})"},
            {"code", 1000},
            {"sender_id", ""},
            {"persistent", true}};
}

} // namespace

TEST_F(SettingsInTownTest, ThePlayerTurnsTheSoundOffAndAsksForHelpFromTheSettings)
{
    ASSERT_TRUE(
        RunUntil([&] { return Service<Skyvarn::Server::Core::LoginService>().State() == LoginState::Successful; }));
    GameObject& screen = Named("SettingsScreen");
    EXPECT_FALSE(screen.ActiveSelf()) << "hidden until the HUD opens it";
    EXPECT_FLOAT_EQ(MasterDb(), 0.0f);

    Press(Named("SettingsButton"));
    ASSERT_TRUE(screen.ActiveSelf());
    EXPECT_TRUE(Service<PauseLogic>().IsPaused());
    EXPECT_EQ(Part("Version").GetComponent<Text>()->GetText(), "v" + Platform::DeviceFacts::Ensure(Runtime).AppVersion);

    Press(Part("SoundToggle"));
    EXPECT_FALSE(Part("SoundToggle").GetComponent<Toggle>()->GetIsOn());
    // 0 dB leaves the sound unchanged; -80 dB is a ten-thousandth of the amplitude, in effect
    // silence.
    EXPECT_FLOAT_EQ(MasterDb(), -80.0f);
    EXPECT_FLOAT_EQ(VoiceDb(), -80.0f) << "the voices' mixer follows too";
    EXPECT_FALSE(Part("SoundOnIcon").GetComponent<Image>()->IsEnabled());
    EXPECT_TRUE(Part("SoundOffIcon").GetComponent<Image>()->IsEnabled());
    {
        // A second manager built over the same save service reads what was stored, not the live
        // record that the toggle has just changed.
        PlayerLocalDataManager stored;
        stored.Construct(Contexts.ProjectContainer().Resolve<SaveLoadService>());
        EXPECT_FALSE(stored.Data().SoundEnabled) << "the choice is saved";
    }

    Press(Part("SupportButton"));
    ASSERT_TRUE(RunUntil([&] { return !Opener->Opened.empty(); }));
    EXPECT_EQ(Opener->Opened, (std::vector<std::string>{WebApi.Host() + "/h/1"}));
    EXPECT_FALSE(Part("SupportFailed").ActiveSelf());

    // Links that are not the help service's own https pages are refused, and the screen says so.
    for (std::string link : {"http://127.0.0.1/h/2", "https://elsewhere.example/h/3"})
    {
        SCOPED_TRACE(link);
        WebApi.SetHelpLinkReply(R"({"url":")" + link + R"("})");
        // Counted before the press, so one more request afterwards shows that the press asked the
        // server again and that the refusal concerns the new link.
        size_t before = WebApi.RequestCount("/api/v1/help-requests/generate-url");
        Press(Part("SupportButton"));
        ASSERT_TRUE(RunUntil([&] { return Part("SupportFailed").ActiveSelf(); }));
        EXPECT_EQ(WebApi.RequestCount("/api/v1/help-requests/generate-url"), before + 1);
        EXPECT_FALSE(Part("SupportFailed").GetComponent<Text>()->GetText().empty());
    }
    // Still the one link from before: the refused ones never reached the opener.
    EXPECT_EQ(Opener->Opened.size(), 1u);

    Press(Part("CloseButton"));
    EXPECT_FALSE(screen.ActiveSelf());
    EXPECT_FALSE(Service<PauseLogic>().IsPaused());

    // The next time the town loads, the sound stays off from its first frame.
    LoadTown();
    EXPECT_FLOAT_EQ(MasterDb(), -80.0f);
    EXPECT_FLOAT_EQ(VoiceDb(), -80.0f);
    EXPECT_FALSE(Part("SoundToggle").GetComponent<Toggle>()->GetIsOn());
    EXPECT_TRUE(Part("SoundOffIcon").GetComponent<Image>()->IsEnabled());
}

TEST_F(SettingsInTownTest, RewardLettersArriveFromTheSocketAndFromASessionsListingOnce)
{
    auto& sessions = Service<Skyvarn::Server::Core::SessionManager>();
    // Waits for the session and its socket, so that the first letter has an open connection to
    // arrive on.
    ASSERT_TRUE(RunUntil([&] { return sessions.Session() && Server.Socket().OpenCount() == 1; }));
    const std::string user = sessions.Session()->UserId();
    Server.PutNotification(user, Letter("pushed"));
    ASSERT_TRUE(RunUntil([&] { return Letters().size() == 1; }));
    Server.PutNotification(user, Letter("pushed")); // delivered again
    // Gives a second copy time to appear; the comparison at the end would then show the id twice.
    Frames(30);

    // A letter stored while the socket is down comes with the next session's listing.
    Server.Socket().DropAll();
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 0; }));
    Server.PutNotification(user, Letter("listed"));
    // Logging in again makes the new session whose listing brings the waiting letter.
    Engine::Task<Skyvarn::Server::Auth::AuthManager::Response<Skyvarn::Server::Auth::AuthManager::SessionPtr>> login =
        Service<Skyvarn::Server::Auth::AuthManager>().AuthenticateDevice();
    ASSERT_TRUE(RunUntil([&] { return login.IsCompleted() && Letters().size() == 2; }));
    // RunUntil stops as soon as there are two letters, so these frames leave room for a late
    // duplicate before the exact list is compared.
    Frames(30);
    EXPECT_EQ(Letters(), (std::vector<std::string>{"pushed", "listed"}));
}
