/*
 * Checks when the service raises OnShowRateUs: a set delay after the player leaves the hub, or at
 * once when the pop-up of one particular quest closes. The fixture sets the remote switches, makes
 * the service and calls its handlers directly, counting the events in Shown. Both triggers share
 * the saved RateUsShown mark, so whichever asks first silences the other, in later games as well.
 * The switches are set in SetUp, before MakeService, and a test that needs an earlier mark writes
 * it before that call too.
 */
#include "UI/RateUs/RateUsService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "QuestSystem/Quest.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"

#include <gtest/gtest.h>

namespace
{

// The service with both remote switches on and a 60 s delay; the leave events and the closed pop-ups are given
// by hand.
class RateUsServiceTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
    Engine::DiContainer Scene{Runtime, &Contexts.ProjectContainer()};
    // The remote configuration is static, so the copy taken here is put back in TearDown.
    RemoteGameConfig Saved = BrisvaneConfig::remoteConfig;
    RateUsService* Service = nullptr;
    DistanceCheckAgent* Player = nullptr;
    DistanceCheckArea* Area = nullptr;
    Quest* Highest = nullptr;
    Quest* Other = nullptr;
    int Shown = 0;
    Engine::ScopedConnection Counting;

    void SetUp() override
    {
        BrisvaneConfig::remoteConfig.RateUsAfterQuest = true;
        BrisvaneConfig::remoteConfig.RateUsAfterTime = true;
        BrisvaneConfig::remoteConfig.RateUsTimer = 60;
        // The object is inactive: its components serve only as arguments for the handlers and take
        // no part in the frames.
        Engine::GameObject& stand = PersistentScene().CreateGameObject("StandIns");
        stand.SetActive(false);
        Player = stand.AddComponent<DistanceCheckAgent>();
        Area = stand.AddComponent<DistanceCheckArea>();
        Highest = stand.AddComponent<Quest>();
        Highest->QuestID = "quest_highest_point";
        Other = stand.AddComponent<Quest>();
        Other->QuestID = "quest_pigeon_smash";
    }
    void TearDown() override { BrisvaneConfig::remoteConfig = Saved; }
    void MakeService()
    {
        Engine::GameObject& object = PersistentScene().CreateGameObject("RateUs");
        // The component is added and injected inside one batch, so its dependencies are in place
        // before EndBatch lets the object begin.
        Runtime.Behaviours().BeginBatch();
        Service = object.AddComponent<RateUsService>();
        Scene.InjectGameObject(object);
        Runtime.Behaviours().EndBatch({&object});
        Counting = Service->OnShowRateUs.Subscribe([this] { ++Shown; });
        Frame();
    }
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    // Steps of 0.1 s: 29 s become 290 frames. Adding 0.5 rounds to the nearest count, as the cast
    // alone would cut a product just below a whole number.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }
};

TEST_F(RateUsServiceTest, LeavingTheHubAsksOnceAfterTheDelayAndLeavingAgainChangesNothing)
{
    MakeService();
    // The second leave comes at 30 s. At 59 s nothing has been shown and at 61 s the prompt has,
    // so the 60 s run from the first leave; restarted, they would end at 90 s.
    Service->OnAgentLeaveHubArea(*Player, *Area);
    Run(30.0f);
    Service->OnAgentLeaveHubArea(*Player, *Area);
    Run(29.0f);
    EXPECT_EQ(Shown, 0);
    Run(2.0f);
    EXPECT_EQ(Shown, 1);
    EXPECT_TRUE(Records().Data().RateUsShown);
    Service->OnQuestPopUpClosed(*Highest);
    Service->OnAgentLeaveHubArea(*Player, *Area);
    Run(70.0f);
    EXPECT_EQ(Shown, 1) << "the other trigger asks no more";
}

TEST_F(RateUsServiceTest, OnlyTheConfiguredQuestsPopUpAsks)
{
    MakeService();
    Service->OnQuestPopUpClosed(*Other);
    EXPECT_EQ(Shown, 0);
    // No frame runs before the check: this trigger has no delay.
    Service->OnQuestPopUpClosed(*Highest);
    EXPECT_EQ(Shown, 1);
    EXPECT_TRUE(Records().Data().RateUsShown);
}

TEST_F(RateUsServiceTest, APromptShownInAnEarlierGameIsNeverAskedAgain)
{
    Records().RateUsShown();
    MakeService();
    Service->OnAgentLeaveHubArea(*Player, *Area);
    Run(70.0f);
    // Even the direct calls, which skip the delay and the quest check, stay silent once the mark
    // is set.
    Service->ShowRateUs();
    Service->WorldRateUs();
    EXPECT_EQ(Shown, 0);
}

} // namespace
