/*
 * Checks which name the player is shown, when the rename dialogue is asked for, and how a change
 * ends. LogIn starts the runtime and subscribes to the service's three events, which then count
 * into Requests, Changed and Failures. The tests call the service, run frames until a counter or
 * the server's account moves, and compare the shown name with both.
 */
#include "Server/Services/UsernameService.h"

#include "game/Server/OnlineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using Skyvarn::Server::Core::LoginState;

class UsernameServiceTest : public TestSupport::OnlineFixture
{
protected:
    int Requests = 0, Changed = 0;
    std::vector<UsernameChangeFailReason> Failures;

    UsernameService& Names() { return Container->Resolve<UsernameService>(); }
    void LogIn(int port = -1)
    {
        Start(port);
        Names().OnRequestChangeUserName.Subscribe([this] { ++Requests; });
        Names().OnUsernameChanged.Subscribe([this] { ++Changed; });
        Names().OnUsernameChangeFailed.Subscribe([this](UsernameChangeFailReason reason)
                                                 { Failures.push_back(reason); });
        // Given a port, LogIn returns at once, so the service can be observed before a login has
        // succeeded. Otherwise it also waits for the first metadata write, from which the later
        // counts start.
        if (port < 0)
        {
            ASSERT_TRUE(RunUntil([&] { return Login().State() == LoginState::Successful && MetadataCount() == 1; }));
        }
    }
    bool LastMetadataChoseName()
    {
        std::lock_guard lock(_mutex);
        // Needs at least one metadata write. A missing key reads as null, which is not equal to
        // true, so it counts as a name not chosen.
        return nlohmann::json::parse(Metadata.back())["customUsername"] == true;
    }
};

TEST_F(UsernameServiceTest, TheNameFollowsTheSessionAndTheDialogueIsAskedForUntilTheNameIsChosen)
{
    LogIn(1);
    // The name shown while there is no session to take one from.
    EXPECT_EQ(Names().Username(), "Pigeon");
    Names().RequestChangeUserName();
    EXPECT_EQ(Requests, 0) << "no metadata known yet";
    // Passing true asks for the dialogue even though no metadata is known.
    Names().RequestChangeUserName(true);
    EXPECT_EQ(Requests, 1);
}

TEST_F(UsernameServiceTest, AChangeRenamesTheAccountMarksTheNameChosenAndStopsTheQuestion)
{
    LogIn();
    EXPECT_EQ(Names().Username(), Sessions().Session()->Username());
    Names().RequestChangeUserName();
    EXPECT_EQ(Requests, 1) << "a new account has not chosen a name";
    Names().ChangeUserName("Birdie");
    ASSERT_TRUE(RunUntil([&] { return Changed == 1; }));
    EXPECT_EQ(Names().Username(), "Birdie");
    EXPECT_EQ(Server.GetAccount(Sessions().Session()->UserId()).Username, "Birdie");
    // One write came from the login and the second from the change; the second must carry the mark
    // that the name was chosen.
    EXPECT_EQ(MetadataCount(), 2u);
    EXPECT_TRUE(LastMetadataChoseName());
    Names().RequestChangeUserName();
    EXPECT_EQ(Requests, 1);
    EXPECT_TRUE(Failures.empty());
}

TEST_F(UsernameServiceTest, RefusalsNameTheirReason)
{
    LogIn();
    struct Case
    {
        std::string Answer;
        int Status;
        UsernameChangeFailReason Reason;
    };
    // The exact text decides, not the status or the code: with the same 409 and 6, a small first
    // letter or a missing full stop already gives Other.
    for (const Case& c :
         std::vector<Case>{{"Username already exists.", 409, UsernameChangeFailReason::AlreadyExists},
                           {"Username is already in use.", 409, UsernameChangeFailReason::AlreadyExists},
                           {"username already exists.", 409, UsernameChangeFailReason::Other},
                           {"Username already exists", 409, UsernameChangeFailReason::Other},
                           {"Bad name", 400, UsernameChangeFailReason::Other}})
    {
        SCOPED_TRACE(c.Answer);
        Failures.clear();
        nlohmann::json error = {{"message", c.Answer}, {"code", 6}};
        Server.FailNext("/v2/account", {TestSupport::LoopbackResponse::Json(error.dump(), c.Status)});
        std::string before = Names().Username();
        Names().ChangeUserName("Taken");
        ASSERT_TRUE(RunUntil([&] { return !Failures.empty(); }, 30.0));
        EXPECT_EQ(Failures, (std::vector<UsernameChangeFailReason>{c.Reason}));
        // A refused change must leave the old name showing, so the new one may not be shown before
        // the server has agreed.
        EXPECT_EQ(Names().Username(), before);
    }
    EXPECT_EQ(Changed, 0);
    EXPECT_EQ(Log.Count("[UsernameService]"), 0) << "refusals write no line";
}

TEST_F(UsernameServiceTest, AChangeTheServerAcceptedShowsTheNewNameThoughItIsCancelledAfterwards)
{
    LogIn();
    // The metadata answer is slow, and the service ends while it is out.
    Server.FailNext(TestSupport::MetadataRpc,
                    {TestSupport::LoopbackResponse::Delayed(TestSupport::LoopbackResponse::Json("{}"), 1.0)});
    Names().ChangeUserName("Nightingale");
    // Waits for the rename on the server itself. The two frames after it let the client take in
    // that answer while the metadata reply is still held back.
    ASSERT_TRUE(RunUntil([&] { return Server.GetAccount(Sessions().Session()->UserId()).Username == "Nightingale"; }));
    Frames(2);
    Names().Dispose();
    Frames(2);
    // The rename can't be undone by ending the service, so the accepted name is kept and announced
    // exactly once, with no failure reported.
    EXPECT_EQ(Names().Username(), "Nightingale");
    EXPECT_EQ(Changed, 1);
    EXPECT_TRUE(Failures.empty());
}

} // namespace
