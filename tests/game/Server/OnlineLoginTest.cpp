/*
 * Runs the composed login layer against a loopback server and judges it by what shows outside:
 * login states, requests counted by the server, metadata payloads, stored tokens and log lines.
 * Failures are queued on the server before the request they are meant for, then frames run until a
 * condition holds; where something must happen only once, the test runs on for a while before it
 * counts. The TLS tests start from environment variables instead of the fixture's own record, and
 * the closing test checks how a version string is split without any server.
 */
#include "BackendKit/Core/ServerRecord.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "Server/Core/AuthConstants.h"
#include "Server/Core/AuthManager.h"
#include "Server/Core/LoginService.h"
#include "Server/Core/SessionManager.h"
#include "Server/Services/Server/UserMetadataService.h"
#include "Server/Services/ServerInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/error/Exception.h"
#include "engine/di/DiContainer.h"
#include "engine/web/HttpClient.h"
#include "game/Server/OnlineFixture.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/gameserver/SecureTokenStore.h"
#include "support/LoopbackGameServer.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

namespace
{

using Skyvarn::Server::Auth::AuthConstants;
using Skyvarn::Server::Auth::AuthManager;
using Skyvarn::Server::Core::LoginService;
using Skyvarn::Server::Core::LoginState;
using Skyvarn::Server::Core::SessionManager;
using Skyvarn::Server::Services::UserMetadataService;

class OnlineLoginTest : public TestSupport::OnlineFixture
{
};

TEST_F(OnlineLoginTest, AGuestLoginTakesAccountAndSessionConnectsTheSocketAndSendsMetadataOnce)
{
    Start();
    // Sampled before the test has run a frame, so InProgress as the first entry shows that
    // composing the layer already began the login.
    std::vector<LoginState> seen{Login().State()};
    // Reading the state inside the handler checks the order: it must already be Successful when
    // the response is announced.
    Login().OnLoginAsGuestResponse.Subscribe([&](bool) { seen.push_back(Login().State()); });
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }));
    EXPECT_EQ(seen, (std::vector<LoginState>{LoginState::InProgress, LoginState::Successful}));
    ASSERT_TRUE(Sessions().Session());
    ASSERT_TRUE(Sessions().Account());
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 1 && MetadataCount() == 1; }));
    // Gives a surplus metadata update thirty frames to turn up before the count is taken again.
    Frames(30);
    EXPECT_EQ(MetadataCount(), 1u);
    EXPECT_EQ(Server.Socket().Accepted()[0].UserId, Sessions().Session()->UserId());

    nlohmann::ordered_json sent = nlohmann::ordered_json::parse(Metadata[0]);
    EXPECT_TRUE(sent["override"].is_null());
    EXPECT_EQ(sent["customUsername"], false);
    // The ordered JSON type keeps the keys as they were sent, so the comparison below covers their
    // order too; the plain type would sort them.
    std::vector<std::string> keys;
    for (auto it = sent["last_session"].begin(); it != sent["last_session"].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"device_id", "version", "test_group", "id", "device_model", "device_os",
                                              "country_code"}));
    EXPECT_EQ(sent["last_session"]["version"], "1.4.2");
    EXPECT_EQ(sent["last_session"]["test_group"], "7");
    EXPECT_EQ(sent["last_session"]["id"], "session-1");

    Platform::SecureTokenStore tokens = Tokens();
    EXPECT_EQ(tokens.GetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN), Sessions().Session()->AuthToken());
    // The fallback of -1 tells a missing key apart from the stored 0.
    EXPECT_EQ(Runtime.Preferences().GetInt(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, -1), 0);
    EXPECT_FALSE(Runtime.Preferences().HasKey(AuthConstants::PLAYER_PREFS_AUTH_TOKEN)) << "tokens stay out of prefs";
    for (const auto& entry : Log.Entries())
        EXPECT_EQ(entry.Message.find(Sessions().Session()->AuthToken()), std::string::npos) << entry.Message;
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(OnlineLoginTest, WithNoServerTheGamePlaysOfflineWithOneLineAndNoError)
{
    // Nothing is served on this port, so the login gets no answer at all, as opposed to a refusal.
    Start(1);
    ASSERT_TRUE(RunUntil([&] { return Log.Contains(LoginService::OfflineLine); }, 30.0));
    EXPECT_EQ(Login().State(), LoginState::Ready);
    EXPECT_FALSE(Sessions().Session());
    // The retry after the pause fails the same way and says nothing more.
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::InProgress; }, 30.0));
    // The wait for InProgress just before matters: without it the Ready left by the first failure
    // would satisfy this at once, and the second try would not be covered.
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Ready; }, 30.0));
    EXPECT_EQ(Log.Count(LoginService::OfflineLine), 1);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(OnlineLoginTest, AFailedLoginIsRetriedWhileTheConnectionStaysUp)
{
    // Garbage, then a slow answer past the time-out... every try of the first login fails.
    std::vector<TestSupport::LoopbackResponse> failures;
    // One malformed body for each try. The first login uses up the whole queue, so the login that
    // follows meets the server's normal answers.
    for (int i = 0; i < AuthManager::RETRY_COUNT; ++i)
        failures.push_back(TestSupport::LoopbackResponse::Json("{not json"));
    Server.FailNext("/v2/account/authenticate/device", failures);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("Login Failed"); }, 30.0))
        << Server.RequestCount("/v2/account/authenticate/device");
    // A failed login goes back to Ready, and the service starts the next one by itself; the test
    // only keeps the frames running.
    EXPECT_EQ(Login().State(), LoginState::Ready);
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }, 30.0));
    ASSERT_TRUE(RunUntil([&] { return MetadataCount() == 1; }));
}

TEST_F(OnlineLoginTest, AnOvertakenLoginsLateFailureLeavesTheNewerSuccessStanding)
{
    // Every try of the first login is refused, the last one slowly: while that answer is out the connection
    // drops and returns, and the second login succeeds first.
    const std::string route = "/v2/account/authenticate/device";
    TestSupport::LoopbackResponse refusal =
        TestSupport::LoopbackResponse::Json(R"({"message":"refused","code":16})", 401);
    // All tries but the last are refused at once, and the last refusal is held for 3 seconds. That
    // delay is the window in which the connection must drop, return and log in again.
    std::vector<TestSupport::LoopbackResponse> refusals(AuthManager::RETRY_COUNT - 1, refusal);
    refusals.push_back(TestSupport::LoopbackResponse::Delayed(refusal, 3.0));
    Server.FailNext(route, refusals);
    Start();
    // Once the server has counted the last try, its delayed refusal is still to come, so the first
    // login is pending when the connection goes.
    ASSERT_TRUE(RunUntil([&] { return Server.RequestCount(route) == AuthManager::RETRY_COUNT; }, 30.0));
    Reachability.Reachable = false;
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Terminated; }));
    Reachability.Reachable = true;
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }));
    const std::string firstFailure = "Device authentication failed";
    // Guards the scenario itself: had the first login already failed by now, nothing was overtaken
    // and the checks below would prove nothing.
    ASSERT_FALSE(Log.Contains(firstFailure)) << "the first login ended before the second succeeded";
    std::string token = Sessions().Session()->AuthToken();
    std::vector<bool> answers;
    // Subscribed after the second login has succeeded, so its own announcement is not collected
    // and an entry here would point to the late failure.
    Login().OnLoginAsGuestResponse.Subscribe([&](bool succeeded) { answers.push_back(succeeded); });

    ASSERT_TRUE(RunUntil([&] { return Log.Contains(firstFailure); }, 30.0));
    // Lets whatever follows the log line run before the state and the answers are checked.
    Frames(2);
    EXPECT_EQ(Login().State(), LoginState::Successful);
    EXPECT_TRUE(answers.empty()) << "the overtaken login's failure is not announced";
    EXPECT_TRUE(Log.Contains("overtaken by a newer one failed"));
    // No retry logs in over the live session, not even past the longest pause.
    Frames(static_cast<int>(LoginService::MaxRetrySeconds) + 60, 1.0f);
    // The outcome is ignored because this wait is expected to run out; it gives a stray request
    // time to reach the server before the exact count below.
    RunUntil([&] { return Server.RequestCount(route) > AuthManager::RETRY_COUNT + 1u; }, 1.0);
    // RETRY_COUNT tries from the first login plus the single one of the second. One more would
    // mean that a retry had logged in over the live session.
    EXPECT_EQ(Server.RequestCount(route), AuthManager::RETRY_COUNT + 1u);
    EXPECT_EQ(Login().State(), LoginState::Successful);
    EXPECT_EQ(Sessions().Session()->AuthToken(), token);
}

TEST_F(OnlineLoginTest, ASlowAnswerKeepsTheGameRunningAndTheLoginEndsOnce)
{
    // The answer is both late and a failure: the 503 arrives after 1.5 seconds, so the login has
    // to wait without blocking the frames and then fetch again.
    Server.FailNext("/v2/account",
                    {TestSupport::LoopbackResponse::Delayed(TestSupport::LoopbackResponse::Json("{}", 503), 1.5)});
    Start();
    int framesWhileWaiting = 0;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // Counts how often the condition is evaluated while the login is under way, which
            // stands for the frames that went by. A login that blocked the main thread would leave
            // this near zero.
            if (Login().State() == LoginState::InProgress)
                ++framesWhileWaiting;
            return Login().State() == LoginState::Successful && MetadataCount() == 1;
        },
        30.0));
    // The frames went on while the answer was out; the slow, failed fetch was tried again.
    EXPECT_GT(framesWhileWaiting, 30);
    // The delayed 503 and the try that replaced it make two; the bound is open because later
    // fetches are not what this test is about.
    EXPECT_GE(Server.RequestCount("/v2/account"), 2u);
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 1; }));
    Frames(30);
    EXPECT_EQ(MetadataCount(), 1u);
    EXPECT_EQ(Server.Socket().Accepted().size(), 1u);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(OnlineLoginTest, LosingTheConnectionEndsTheLoginAndRegainingItLogsInAgainWithANewSocket)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful && MetadataCount() == 1; }));
    std::string firstToken = Sessions().Session()->AuthToken();
    Reachability.Reachable = false;
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Terminated; }));
    // Closes the first connection from the server's side, so that an OpenCount of 1 further down
    // can only mean the second socket.
    Server.Socket().DropAll();
    // The server's flag and an old session's facts: the flag goes back as held, the facts are renewed.
    Server.SetMetadata(Sessions().Session()->UserId(),
                       R"({"override":true,"last_session":{"stale":"yes"},"customUsername":false})");
    // The connection returns only once the metadata is in place; earlier, the second login could
    // fetch the account without the override flag that is checked below.
    Reachability.Reachable = true;
    // Asks for at least two updates, not exactly two, so that a surplus one ends the wait and is
    // caught by the exact count below.
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful && MetadataCount() >= 2; }))
        << static_cast<int>(Login().State()) << " " << MetadataCount();
    Frames(30);
    // One update per session: the new account must not start one for the session it replaces.
    EXPECT_EQ(MetadataCount(), 2u);
    EXPECT_NE(Sessions().Session()->AuthToken(), firstToken);
    // Accepted keeps every connection taken, two by now, while OpenCount covers those still open.
    // The client's ConnectionCount is a running total as well, hence 2 with one socket open.
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().Accepted().size() == 2 && Server.Socket().OpenCount() == 1; }));
    EXPECT_EQ(Container->Resolve<Platform::GameServerSocket>().ConnectionCount(), 2);
    nlohmann::ordered_json again = nlohmann::ordered_json::parse(Metadata.back());
    EXPECT_EQ(again["override"], true);
    EXPECT_FALSE(again["last_session"].contains("stale"));
    // The device id is the first of the session variables; MakeSessionVariables puts it there.
    EXPECT_EQ(again["last_session"]["device_id"], Sessions().Session()->Vars()[0].second);

    // "last_session" describes the new session, not the first one's facts sent back.
    BrisvaneManager::sessionId = "session-2";
    // Counted afresh, so the wait below ends on the update requested here and Metadata.back() is
    // that payload.
    size_t before = MetadataCount();
    // The first argument ends up as customUsername. The session facts are gathered anew for each
    // update, which is why the id changed above appears in the payload.
    Engine::Task<> renamed = Container->Resolve<UserMetadataService>().UpdateMetadata({true}, {});
    ASSERT_TRUE(RunUntil([&] { return MetadataCount() == before + 1; }));
    nlohmann::ordered_json sent = nlohmann::ordered_json::parse(Metadata.back());
    EXPECT_EQ(sent["last_session"]["id"], "session-2");
    EXPECT_EQ(sent["customUsername"], true);
}

TEST_F(OnlineLoginTest, AnExpiredTokenRefreshedByTheClientIsStored)
{
    Server.SetTokenLifetime(120.0); // inside the client's refresh margin
    Start();
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful && MetadataCount() == 1; }));
    // Kept for the last check: a refresh replaces this token as well, so a different value in the
    // store proves that a refresh took place and was saved.
    std::string before = Tokens().GetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN);
    Engine::Task<AuthManager::Response<>> fetching =
        Container->Resolve<AuthManager>().RefreshAccount(Sessions().Session());
    ASSERT_TRUE(RunUntilDone(fetching));
    EXPECT_FALSE(fetching.Result().Failed());
    std::string after = Tokens().GetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN);
    EXPECT_EQ(after, Sessions().Session()->AuthToken());
    EXPECT_NE(Tokens().GetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN), before);
}

TEST_F(OnlineLoginTest, AThrowingSessionSubscriberCostsNeitherTheTokensNorTheMetadata)
{
    Start();
    // Subscribed before the test runs a frame, so the throwing handler is in place when the first
    // session arrives. Storing the tokens and sending the metadata must not depend on how a
    // subscriber fares.
    Sessions().OnSessionChange.Subscribe([] { throw std::runtime_error("subscriber broke"); });
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful && MetadataCount() == 1; }));
    EXPECT_EQ(Tokens().GetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN), Sessions().Session()->AuthToken());
    EXPECT_TRUE(Log.Contains("subscriber broke"));
}

TEST_F(OnlineLoginTest, AThrowingSubscriberOfTheAuthManagersSessionCostsNeitherTheTokensNorTheLogin)
{
    Start();
    // This is AuthManager's own event, which passes the session along, and not the one on
    // SessionManager used in the test above. The checks therefore include that the session manager
    // still received its session.
    Container->Resolve<AuthManager>().OnSessionChange.Subscribe([](const AuthManager::SessionPtr&)
                                                                { throw std::runtime_error("auth subscriber broke"); });
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful; }));
    ASSERT_TRUE(Sessions().Session());
    EXPECT_EQ(Tokens().GetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN), Sessions().Session()->AuthToken());
    EXPECT_EQ(Tokens().GetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN), Sessions().Session()->RefreshToken());
    EXPECT_EQ(Runtime.Preferences().GetInt(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, -1), 0);
    // The exception's text has to reach the log, once for the one session that was announced.
    EXPECT_EQ(Log.Count("[AuthManager] A session subscriber failed: auth subscriber broke"), 1);
}

TEST_F(OnlineLoginTest, LogoutForgetsTheSessionClosesTheSocketAndWaitsInRealTime)
{
    Start();
    ASSERT_TRUE(
        RunUntil([&] { return Login().State() == LoginState::Successful && Server.Socket().OpenCount() == 1; }));
    // One failed try, then the wait runs while the game is all but paused.
    Server.FailNext("/v2/session/logout", {TestSupport::LoopbackResponse::Json("{}", 503)});
    // At this scale a real second advances game time by 0.0001 seconds. A one-second pause counted
    // in game time would last 10,000 real seconds, so finishing within the limit of 20 shows that
    // the wait uses real time.
    Runtime.GetTime().SetTimeScale(0.0001f);
    Engine::Task<AuthManager::Response<>> logout = Container->Resolve<AuthManager>().Logout(Sessions().Session(), {});
    ASSERT_TRUE(RunUntilDone(logout, 20.0));
    EXPECT_FALSE(logout.Result().Failed());
    EXPECT_FALSE(Sessions().Session());
    // A logout leaves the login at Ready; Terminated is the state that follows a lost connection.
    EXPECT_EQ(Login().State(), LoginState::Ready);
    EXPECT_FALSE(Container->Resolve<AuthManager>().Restorable());
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 0; }));
}

// A test or staging server with an authority of its own, named through the app's variables.
class OnlineTlsLoginTest : public TestSupport::OnlineFixture
{
protected:
    OnlineTlsLoginTest() : OnlineFixture(TestSupport::LoopbackHttpServer::Scheme::Https) {}

    // Names the server as the app's environment would, but leaves out the authorities variable, so
    // each test decides whether to add it.
    std::map<std::string, std::string> Variables()
    {
        return {{"BIRDTOWN_GAME_SERVER", Server.Http().BaseUrl()},
                {"BIRDTOWN_GAME_SERVER_KEY", Server.ServerKey()},
                {"BIRDTOWN_GAME_SERVER_SOCKET", "wss://127.0.0.1:" + std::to_string(Server.Socket().Port())}};
    }
    // The routes' and the socket's certificates in one file, as a private authority's bundle would be.
    std::string Authorities()
    {
        std::filesystem::path bundle = DataFolder.Path / "authorities.pem";
        // The stream closes when the function returns, so the bundle is fully written before the
        // caller passes its path on.
        std::ofstream out(bundle);
        // PEM blocks may follow one another in a single file, so plain copying is enough to join
        // the two certificates.
        for (const std::string& file : {Server.Http().CertificateFile(), Server.Socket().CertificateFile()})
            out << std::ifstream(file).rdbuf();
        return bundle.string();
    }
};

TEST_F(OnlineTlsLoginTest, TheServersOwnAuthoritiesReachItsLoginItsRpcsAndItsSocketAndNoOtherRequest)
{
    std::map<std::string, std::string> variables = Variables();
    variables["BIRDTOWN_GAME_SERVER_CA"] = Authorities();
    StartFromEnvironment(variables);
    ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful && MetadataCount() == 1; }, 30.0))
        << static_cast<int>(Login().State());
    ASSERT_TRUE(RunUntil([&] { return Server.Socket().OpenCount() == 1; }));

    // The runtime's shared client, which other hosts' requests use, still trusts the system's authorities only.
    Engine::Task<Engine::HttpResponse> other =
        Engine::HttpClient::Ensure(Runtime).Send(Engine::HttpRequest::Get(Server.Http().Url("/v2/healthcheck")));
    ASSERT_TRUE(RunUntilDone(other));
    // The request goes to the server that has just accepted a login, so this error comes from the
    // authorities the shared client trusts and not from a server out of reach.
    EXPECT_EQ(other.Result().Error, Engine::HttpError::Tls) << other.Result().ErrorText;
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(OnlineTlsLoginTest, WithoutTheServersAuthoritiesTheLoginFailsOnItsCertificate)
{
    StartFromEnvironment(Variables());
    // A login of the test's own, beside the one composition starts, because its task hands back
    // the exception that LoginService keeps to itself.
    Engine::Task<AuthManager::Response<AuthManager::SessionPtr>> login =
        Container->Resolve<AuthManager>().AuthenticateDevice();
    ASSERT_TRUE(RunUntilDone(login, 30.0));
    ASSERT_TRUE(login.Result().Failed());
    EXPECT_NE(Engine::Exception::FullText(login.Result().Exception()).find("certificate"), std::string::npos)
        << Engine::Exception::FullText(login.Result().Exception());
    EXPECT_NE(Login().State(), LoginState::Successful);
    // No account was made, so the login was stopped at the certificate before the server could act
    // on it.
    EXPECT_EQ(Server.AccountCount(), 0u);
}

TEST(SessionVariables, NumericVersionsSplitAndOtherVersionsGoOutAsTheyStand)
{
    struct Case
    {
        std::string Version, Expected, TestGroup;
    };
    for (const Case& c : std::vector<Case>{{"2.3.1.5", "2.3.1", "5"},
                                           {"2.3.1", "2.3.1", ""},
                                           {"2.3", "2.3.-1", ""},
                                           {"2024-summer", "2024-summer", ""},
                                           {"", "", ""}})
    {
        auto vars = AuthManager::MakeSessionVariables("dev", c.Version);
        // An assertion that ends the test, because the checks below index all three entries.
        ASSERT_EQ(vars.size(), 3u);
        EXPECT_EQ(vars[0], (std::pair<std::string, std::string>{"device_id", "dev"}));
        EXPECT_EQ(vars[1].second, c.Expected) << c.Version;
        EXPECT_EQ(vars[2].second, c.TestGroup) << c.Version;
    }
}

} // namespace
