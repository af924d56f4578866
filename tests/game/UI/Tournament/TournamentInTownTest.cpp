// The tournament in the town as the game loads it, online against the loopback game server: a mayhem that ends
// shows its result and sends the score, the leaderboard lists the top ten with the player's own row under them,
// the player picks a name, a reward letter turns the HUD button and is claimed for good; offline the button tells
// so and a caught bird gets back through Continue.
#include "support/TownWithPublisherSdk.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Combo/ComboEntity.h"
#include "Police/Combo/ComboService.h"
#include "Police/Wanted/WantedSystem.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "Server/Core/LoginService.h"
#include "Server/Core/SessionManager.h"
#include "Server/Services/MailBoxService.h"
#include "Server/Services/Tournament/TournamentService.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/NoInternetNotification.h"
#include "UI/Tournament/MayhemCanvas.h"
#include "UI/Tournament/TournamentButton.h"
#include "UI/Tournament/TournamentCanvas.h"
#include "UI/Tournament/TournamentRewardCanvas.h"
#include "UI/Tournament/UsernameChangePopUp.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/time/DateTime.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "platform/gameserver/GameServerEndpoint.h"
#include "platform/savekit/KeyValueSaveStore.h"
#include "support/LoopbackGameServer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

using namespace Engine;
using Skyvarn::Server::Core::LoginState;

namespace
{

// Answers for the device's network. The flag is read on every call, so a test goes offline just by
// clearing Reachable.
class TownReachability final : public IInternetReachability
{
public:
    bool Reachable = true;
    bool IsReachable() const override { return Reachable; }
};

// Builds one reward band as the tournament list carries it: a percent range and the money it pays.
// nlohmann turns a braced list of pairs into an object when each pair opens with a string, so the
// doubled braces around a single key such as "notification" matter; with one pair of braces less
// it would become a two-element array.
nlohmann::ordered_json Tier(int min, int max, int money)
{
    return {{"min_percent", min},
            {"max_percent", max},
            {"attachment",
             {{"notification",
               {{"reward", {{"reward_type", "MoneyOnly"}, {"money_amount", money}, {"skin_amount", 0}}}}}}}};
}

class TournamentInTownTest : public TestSupport::TownWithPublisherSdkFixture
{
protected:
    TestSupport::LoopbackGameServer Server;
    TownReachability Reachability;

    // The tests never ask for a login, they only wait for one, so the endpoint, the RPC answers,
    // the tournament and the finished quest all have to be in place before the town loads.
    void BeforeTownLoads() override
    {
        TownWithPublisherSdkFixture::BeforeTownLoads();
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
        // The size is counted when the request comes in, so it is 12 before the player's score is
        // stored and 13 after. The bands are listed out of order, and the first of them, 61 to
        // 100, pays 0: a player in it is outside the rewarded top.
        Server.AddRpc(
            "omnira/tournament/list",
            [this](const std::string&, const std::string&)
            {
                nlohmann::ordered_json tournament = {
                    {"id", "BaseTournament"},
                    {"size", static_cast<int>(Server.TournamentRecords("BaseTournament").size())},
                    {"metadata",
                     {{"reward_tiers", {Tier(61, 100, 0), Tier(0, 10, 500), Tier(11, 30, 200), Tier(31, 60, 100)}}}}};
                return nlohmann::ordered_json{{"tournaments", {tournament}}}.dump();
            });
        // Two days keep the countdown above one day for as long as a test runs, so the timer stays
        // in the form with days, which the first test recognises by its "d:".
        Server.AddTournament(
            "BaseTournament",
            {{"category", 1}, {"next_reset", static_cast<int64_t>(DateTime::UtcNow().ToUnixSeconds()) + 2 * 86400}});
        // The rivals score 5000 down to 3900 in steps of 100. Twelve of them fill the top ten and
        // leave two over, so a player with 150 points comes 13th and needs a separate row.
        for (int i = 0; i < 12; ++i)
            Server.PutTournamentRecord("BaseTournament", fmt::format("rival{}", i),
                                       i == 0 ? "<color=#FF0000>Boss</color>" : fmt::format("Rival{}", i),
                                       5000 - 100 * i);
        // The mayhem quest is done, so the tournament's button shows.
        BrisvaneConfig::remoteConfig.MayhemQuest = "quest_pigeon_droppings";
        Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>().Data().CompletedQuests.insert(
            "quest_pigeon_droppings");
    }
    void TearDown() override { TownWithPublisherSdkFixture::TearDown(); }

    // Frames with real time between them, for the server's answers.
    template <typename F> bool Await(F done, double realSeconds = 20.0)
    {
        // The limit is real time, because the answers arrive over sockets and not by game time.
        // The condition is asked before the clock: one that already holds costs no frame, and one
        // met by the last frame still counts though the time is up.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Step();
            // Leaves the server time to work between frames. At 2 ms or more a round, 20 seconds
            // make no more than 10,000 frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    template <typename T> T& Service() { return Contexts.SceneContainer().Resolve<T>(); }
    template <typename T> T& Screen()
    {
        // Looks in the current town, for closed screens as well as open ones, so a test may take
        // its reference before the screen opens. After a reload the screen has to be looked up
        // again.
        T* screen = Town->FindObjectOfType<T>(true);
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    bool LoggedIn() { return Service<Skyvarn::Server::Core::LoginService>().State() == LoginState::Successful; }
    GameObject& Part(Behaviour& screen, const char* path)
    {
        // The path starts below the screen's own transform, as in "Panel/Title".
        Transform* found = screen.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }
    std::string TextOf(Behaviour& screen, const char* path)
    {
        return Part(screen, path).GetComponent<Text>()->GetText();
    }
    // As a player does: once the button has popped in, a press of 150 ms.
    void PressButton(CustomButton* button)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on unless it wraps the
        // call in ASSERT_NO_FATAL_FAILURE, as the tests do for EndMayhem.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(RunUntil(3.0f,
                             [&] {
                                 return button->IsVisible() && button->Interactable() &&
                                        button->GetTransform().GetLocalScale().x > 0.99f;
                             }))
            << button->GetGameObject().GetName();
        int clicks = 0;
        // The handler writes to the local clicks, so it must be gone before this function returns;
        // the scoped connection sees to that. Exactly one click is wanted: 0 means the press did
        // not get through, 2 that it fired twice.
        Engine::ScopedConnection counting = button->OnClick().Subscribe([&] { ++clicks; });
        Press(button, 0.15f);
        EXPECT_EQ(clicks, 1) << button->GetGameObject().GetName() << " took the press";
    }
    void PressPart(Behaviour& screen, const char* path)
    {
        PressButton(Part(screen, path).GetComponent<CustomButton>());
    }
    // points: a knock-out's worth scored in the combo (a stand-in for the bird's hits, which other tests play).
    void EndMayhem(bool caught, int points = 0)
    {
        // Raises the wanted level to the mayhem's stars, waits for the combo to start, then ends
        // it by killing the bird or by dropping the level to zero. Points go in only after the
        // start has been seen; with 0 nothing is scored.
        ComboService& combo = Service<ComboService>();
        Wanted->SetWantedLevel(static_cast<float>(BrisvaneConfig::remoteConfig.MayhemStars));
        ASSERT_TRUE(RunUntil(2.0f, [&] { return combo.IsStarted(); }));
        if (points > 0)
            combo.Combo(ComboEntity{"Pedestrian", points, 0.0f, ""});
        // Caught: the revive on offer is let run out.
        if (caught)
            BirdHealth->ApplyDamage(1000.0f);
        else
            Wanted->SetWantedLevel(0.0f);
        // One limit covers both endings. The caught one takes longer, since the revive offer has
        // to lapse before the result opens.
        ASSERT_TRUE(RunUntil(25.0f, [&] { return Screen<MayhemCanvas>().IsOpen(); }));
    }
};

TEST_F(TournamentInTownTest, AnEscapedMayhemGoesToTheTournamentAndTheLeaderboardShowsThePlayerUnderTheTopTen)
{
    ASSERT_TRUE(Await([&] { return LoggedIn(); }));
    const std::string self = Service<Skyvarn::Server::Core::SessionManager>().Session()->UserId();
    Frames(30);
    ASSERT_NO_FATAL_FAILURE(EndMayhem(false, 150));
    MayhemCanvas& result = Screen<MayhemCanvas>();
    EXPECT_EQ(TextOf(result, "Panel/Title"), BrisvaneLocalization::GetLocalizedText("YouEscaped"));
    EXPECT_EQ(TextOf(result, "Panel/Points"), "150");
    // The points are read before this wait and the place after it: the combo is reset with the
    // server's answer, and the place only comes with it.
    ASSERT_TRUE(Await([&] { return !result.IsWaiting(); }));
    ASSERT_TRUE(Server.TournamentRecords("BaseTournament").count(self));
    EXPECT_EQ(Server.TournamentRecords("BaseTournament").at(self)["score"], 150) << "the server holds the score";
    EXPECT_EQ(Service<ComboService>().Points(), 0) << "reset once the server answered";
    EXPECT_EQ(TextOf(result, "Panel/Place"), "13") << "the place the server answered";
    // 13 of 13 is 100 percent, which falls in the band from 61 to 100, the one whose reward is 0.
    EXPECT_EQ(TextOf(result, "Panel/YouAreIn"), BrisvaneLocalization::GetLocalizedText("OutOfTop"))
        << "13th of 13 is past every rewarded band";
    EXPECT_TRUE(Part(result, "Panel/TierBadge/Tier3").ActiveSelf()) << "the last badge stands for outside the top";
    EXPECT_NE(TextOf(result, "Panel/Timer").find("d:"), std::string::npos) << "two days to the reset";

    PressPart(result, "Panel/ContinueButton");
    TournamentCanvas& board = Screen<TournamentCanvas>();
    // An open board may still be fetching its rows, so both conditions are needed before a row is
    // read.
    ASSERT_TRUE(Await([&] { return board.IsOpen() && !board.IsLoading(); }));
    EXPECT_FALSE(result.IsOpen());
    ASSERT_EQ(board.Contexts().size(), 10u);
    // rival0 leads with 5000 and so stands in Row1. Only the opening angle brackets are wrapped in
    // noparse; that is enough to keep the colour tag in the name from taking effect.
    EXPECT_EQ(TextOf(board, "Screen/Panel/List/Row1/Name"),
              "<noparse><</noparse>color=#FF0000>Boss<noparse><</noparse>/color>")
        << "another player's name is shown as written";
    GameObject& own = Part(board, "Screen/Panel/OwnRow");
    EXPECT_TRUE(own.ActiveSelf()) << "the player's row under the top ten";
    EXPECT_EQ(TextOf(board, "Screen/Panel/OwnRow/Place"), "13");
    EXPECT_EQ(TextOf(board, "Screen/Panel/OwnPlace"), "13");

    // A banned name is refused with its warning and never sent; a free one reaches the row.
    UsernameChangePopUp& names = Screen<UsernameChangePopUp>();
    ASSERT_TRUE(names.IsOpen()) << "no name was chosen yet: the leaderboard asks for one";
    InputField* input = Part(names, "Screen/Panel/Input").GetComponent<InputField>();
    // Compared as a difference, since the game may have used this path before.
    const size_t renames = Server.RequestCount("/v2/account");
    input->SetText("Idiot");
    PressPart(names, "Screen/Panel/ConfirmButton");
    EXPECT_EQ(TextOf(names, "Screen/Panel/Warning"), BrisvaneLocalization::GetLocalizedText("NotAppropriateName"));
    EXPECT_TRUE(Part(names, "Screen/Panel/Warning").ActiveSelf());
    EXPECT_EQ(Server.RequestCount("/v2/account"), renames) << "nothing was sent";
    input->SetText("FreeBird");
    PressPart(names, "Screen/Panel/ConfirmButton");
    // Two things follow the press: the dialogue closes, and the board loads the new name. A row
    // read right after the first could still show the old one.
    ASSERT_TRUE(Await([&] { return !names.IsOpen(); }));
    ASSERT_TRUE(Await([&] { return !board.IsLoading() && TextOf(board, "Screen/Panel/OwnRow/Name") == "FreeBird"; }));

    // Chosen once, the name is not asked for again; the rename button still opens the dialogue.
    PressPart(board, "Screen/Panel/CloseButton");
    EXPECT_FALSE(board.IsOpen());
    // The screen opens within this call, so it is checked without a wait.
    Service<TournamentService>().ShowTournamentScreen();
    ASSERT_TRUE(board.IsOpen());
    EXPECT_FALSE(names.IsOpen());
    PressPart(board, "Screen/Panel/RenameButton");
    EXPECT_TRUE(names.IsOpen());
}

TEST_F(TournamentInTownTest, ARewardLetterTurnsTheButtonAndItsMoneyIsThereAfterTheGameIsKilled)
{
    ASSERT_TRUE(Await([&] { return LoggedIn(); }));
    const std::string self = Service<Skyvarn::Server::Core::SessionManager>().Session()->UserId();
    TournamentButton& button = Screen<TournamentButton>();
    EXPECT_TRUE(button.GetGameObject().ActiveSelf()) << "the mayhem quest is done";
    EXPECT_TRUE(Part(button, "Default").ActiveSelf());
    auto letter = [](const char* id, int money, int rank)
    {
        // The content is JSON text inside JSON. In the format string a doubled brace gives one
        // brace and an empty pair takes a value: letter("first", 500, 2) carries a money_amount of
        // 500 and a rank of 2.
        return nlohmann::ordered_json{
            {"id", id},
            {"subject", "Tournament"},
            {"content", fmt::format(R"({{"reward":{{"reward_type":"MoneyOnly","money_amount":{},"skin_amount":0}},)"
                                    R"("top":5,"rank":{},"score":1200}})",
                                    money, rank)},
            {"code", 1000},
            {"sender_id", ""},
            {"persistent", true}};
    };
    Server.PutNotification(self, letter("first", 500, 2));
    Server.PutNotification(self, letter("second", 300, 7));
    ASSERT_TRUE(Await([&] { return Part(button, "Rewarded").ActiveSelf(); }));
    EXPECT_FALSE(Part(button, "Default").ActiveSelf());
    // The button can turn on the first letter alone. Waiting for both keeps the claim screen from
    // opening on a half-filled mailbox, where the second letter might not follow the first.
    ASSERT_TRUE(Await([&] { return Service<MailBoxService>().MailList().size() == 2; }));

    const int before = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>().Data().Money;
    PressButton(button.GetGameObject().GetComponent<CustomButton>());
    TournamentRewardCanvas& claim = Screen<TournamentRewardCanvas>();
    ASSERT_TRUE(claim.IsOpen());
    EXPECT_EQ(TextOf(claim, "Screen/Panel/Place"), "2");
    EXPECT_EQ(TextOf(claim, "Screen/Panel/Rewards/RewardIcon/Money/Amount"), "+500<sprite=0>");
    PressPart(claim, "Screen/Panel/ClaimButton");
    // The letter shown is the one deleted and paid; the next one follows on the same screen.
    ASSERT_TRUE(Await([&] { return Server.NotificationIds(self) == std::vector<std::string>{"second"}; }));
    // The letter is gone from the server before the client has dealt with the answer, so the money
    // and the next place are read only once claiming has ended.
    ASSERT_TRUE(Await([&] { return !claim.IsClaiming() && claim.IsOpen(); }));
    EXPECT_EQ(Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>().Data().Money, before + 500);
    EXPECT_EQ(TextOf(claim, "Screen/Panel/Place"), "7");
    PressPart(claim, "Screen/Panel/ClaimButton");
    ASSERT_TRUE(Await([&] { return !claim.IsOpen(); }));
    EXPECT_TRUE(Server.NotificationIds(self).empty()) << "both letters are gone from the server";
    EXPECT_EQ(Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>().Data().Money, before + 800);
    EXPECT_TRUE(Part(button, "Default").ActiveSelf());
    ASSERT_TRUE(Await([&] { return Screen<TournamentCanvas>().IsOpen(); })) << "the ranking follows the last letter";

    // Killed here, before any other save: the money is already on disk.
    Platform::KeyValueSaveStore store(DataFolder.Path / Platform::KeyValueSaveStore::FileName);
    // A second store opens the save file itself, so the amount compared is the one on disk and not
    // the one the running game holds.
    nlohmann::json stored = store.LoadJson(PlayerLocalDataManager::PLAYER_LOCAL_DATA).value_or(nlohmann::json{});
    EXPECT_EQ(stored.value("Money", 0), before + 800);
}

TEST_F(TournamentInTownTest, ARankTheServerGarblesLeavesThePlaceOutAndContinueStillLeadsOn)
{
    ASSERT_TRUE(Await([&] { return LoggedIn(); }));
    Frames(30);
    // Queued before the mayhem ends, so that it meets the request that sends the score. The answer
    // is valid JSON; only its rank cannot be read as a number.
    Server.FailNext(
        "/v2/tournament/BaseTournament",
        {TestSupport::LoopbackResponse::Json(
            R"({"leaderboard_id":"BaseTournament","owner_id":"x","username":"u","score":"0","rank":"n/a"})")});
    ASSERT_NO_FATAL_FAILURE(EndMayhem(false));
    MayhemCanvas& result = Screen<MayhemCanvas>();
    // An unreadable rank has to end the wait just as a good one does.
    ASSERT_TRUE(Await([&] { return !result.IsWaiting(); }));
    EXPECT_TRUE(result.IsOpen()) << "the screen stays";
    EXPECT_EQ(TextOf(result, "Panel/Place"), "");
    EXPECT_FALSE(TextOf(result, "Panel/Timer").empty()) << "the countdown still runs";
    PressPart(result, "Panel/ContinueButton");
    ASSERT_TRUE(Await([&] { return Screen<TournamentCanvas>().IsOpen(); }));
}

TEST_F(TournamentInTownTest, OfflineTheButtonPlaysTheNoticeAndACaughtBirdComesBackThroughContinue)
{
    ASSERT_TRUE(Await([&] { return LoggedIn(); }));
    SateliteService* satellite = Town->FindObjectOfType<SateliteService>();
    ASSERT_NE(satellite, nullptr);
    // Constructing the town's own service again swaps in the network check that the test controls.
    satellite->Construct(&Reachability);
    Reachability.Reachable = false;
    TournamentButton& button = Screen<TournamentButton>();
    // Clearing the flag shows nowhere until the service has looked again, so the test waits for
    // its verdict before it reads the button.
    ASSERT_TRUE(RunUntil(15.0f, [&] { return !satellite->InternetAvailable(); }));
    EXPECT_TRUE(Part(button, "NoInternet").ActiveSelf());
    Animator* notice = Town->FindObjectOfType<NoInternetNotification>()->GetGameObject().GetComponent<Animator>();
    PressButton(button.GetGameObject().GetComponent<CustomButton>());
    EXPECT_TRUE(notice->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    EXPECT_FALSE(Screen<TournamentCanvas>().IsOpen());

    // Kept only to tell the old scene from the new one by address; it is not dereferenced after
    // the reload.
    Scene* first = Town;
    ASSERT_NO_FATAL_FAILURE(EndMayhem(true));
    MayhemCanvas& result = Screen<MayhemCanvas>();
    EXPECT_EQ(TextOf(result, "Panel/Title"), BrisvaneLocalization::GetLocalizedText("YouGotCaught"));
    EXPECT_FALSE(Part(result, "Panel/Place").ActiveSelf()) << "nothing online is shown";
    // Two seconds in the same scene show that being caught does not reload the town by itself;
    // Continue does.
    Run(2.0f);
    EXPECT_EQ(Runtime.Scenes().ActiveScene(), first);
    PressPart(result, "Panel/ContinueButton");
    ASSERT_TRUE(RunUntil(10.0f, [&] { return Runtime.Scenes().ActiveScene() != first; })) << "the town reloads";
    Frames(5);
    // Town and BirdHealth belong to the old scene until they are looked up anew here. The
    // references taken above, such as result and button, must not be used from this point on.
    FindTown();
    EXPECT_FALSE(BirdHealth->IsDead());
}

} // namespace
