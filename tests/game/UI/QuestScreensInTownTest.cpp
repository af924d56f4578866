// The quest screens in the town as the game loads it, with the publisher SDK and its ad-mediation stand-in started
// as the game starts them: the language picker on the settings screen rewrites the HUD's quest panel in the frame
// of the tap, and the quest-complete pop-up counts its reward up while the game is paused, pays the tripled reward
// for a watched ad once, and closes through its animation.
#include "support/TownWithPublisherSdk.h"

#include "game/QuestSystem/QuestTestKinds.h"

#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "QuestSystem/NewQuestSystem.h"
#include "QuestSystem/Quest.h"
#include "UI/HUD/QuestPanel.h"
#include "UI/Localisation/LanguageService.h"
#include "UI/QuestComplete/QuestCompletePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

class QuestScreensInTownTest : public TestSupport::TownWithPublisherSdkFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
    }
    // By name under `under` (a root or part of the town), inactive objects included: several screens name
    // their parts alike.
    Engine::GameObject& Named(const char* name, const char* under = nullptr)
    {
        std::function<Engine::GameObject*(Engine::Transform&)> search =
            [&](Engine::Transform& at) -> Engine::GameObject*
        {
            if (at.GetGameObject().GetName() == name)
                return &at.GetGameObject();
            for (int i = 0; i < at.ChildCount(); ++i)
                if (Engine::GameObject* found = search(*at.GetChild(i)))
                    return found;
            return nullptr;
        };
        std::vector<Engine::GameObject*> roots =
            under != nullptr ? std::vector<Engine::GameObject*>{&Named(under)} : Town->RootObjects();
        for (Engine::GameObject* root : roots)
            if (Engine::GameObject* found = search(root->GetTransform()))
                return *found;
        ADD_FAILURE() << name;
        throw std::runtime_error(name);
    }
    void TapOn(const char* name, const char* under)
    {
        Tap(ScreenOf(*Named(name, under).GetComponent<Engine::RectTransform>()), 4);
    }
    std::string TextOf(const char* name, const char* under)
    {
        return Named(name, under).GetComponent<Engine::Text>()->GetText();
    }
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
};

} // namespace

TEST_F(QuestScreensInTownTest, ThePickerOnTheSettingsScreenRewritesThePanelsLineInTheFrameOfTheTap)
{
    Contexts.ProjectContainer().Resolve<LanguageService>().ChangeLanguage(LanguageService::English);
    Frames(2);
    ASSERT_EQ(TextOf("Line", "QuestPanel"), "Come to me!");
    ASSERT_TRUE(Named("QuestPanel").ActiveInHierarchy());

    TapOn("SettingsButton", "HUD");
    Frames(10);
    ASSERT_TRUE(Named("LanguageChanger").ActiveInHierarchy()) << "the settings screen is open";
    EXPECT_EQ(TextOf("Name", "LanguageChanger"), "English");

    TapOn("Next", "LanguageChanger");
    EXPECT_EQ(TextOf("Line", "QuestPanel"), "Иди ко мне!") << "Russian, next after English, at once";
    EXPECT_EQ(TextOf("Name", "LanguageChanger"), "Русский");
    EXPECT_EQ(Records().Data().Language, 30);

    TapOn("Previous", "LanguageChanger");
    EXPECT_EQ(TextOf("Line", "QuestPanel"), "Come to me!");
    EXPECT_EQ(TextOf("Name", "LanguageChanger"), "English");
}

TEST_F(QuestScreensInTownTest, ThePopUpCountsUpWhilePausedAndAWatchedAdPaysTheTripledRewardOnce)
{
    auto* quests = Town->FindObjectOfType<NewQuestSystem>();
    ASSERT_NE(quests, nullptr);
    // A finished quest of its own: the town's quests are the quest flow's to play.
    Engine::GameObject& questObject = Town->CreateGameObject("FinishedQuest");
    auto* quest = questObject.AddComponent<Quest>();
    quest->QuestID = "FinishedQuest";
    quest->MoneyReward = 40;
    auto* task = questObject.AddComponent<QuestTestTask>();
    task->SubTaskCount = 2;
    task->SubTaskCompletedCount = 2;
    quest->Tasks.push_back(task);
    task->RelatedQuest = quest;
    auto* popUp = Town->FindObjectOfType<QuestCompletePopUp>(true);
    ASSERT_NE(popUp, nullptr);
    auto* pause = Town->FindObjectOfType<PauseLogic>();
    ASSERT_TRUE(RunUntil(20.0f, [] { return BrisvaneAds::rewardedFetched; })) << "the stand-in loads a rewarded ad";
    bool closed = false;
    popUp->OnClosed.Subscribe([&](Quest&) { closed = true; });
    const int before = Records().Data().Money;

    // The flow's completion event, as the quest's last task raises it.
    quests->OnQuestComplete.Invoke(*quest);
    ASSERT_TRUE(popUp->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(pause->IsPaused());
    const std::string reward = "+40<sprite=0>";
    EXPECT_EQ(TextOf("BonusMoney", "QuestCompletePopUp"), "+120<sprite=0>");
    EXPECT_EQ(TextOf("Description", "QuestCompletePopUp"), "NOT FOUND[FinishedQuest1] 2/2");
    int changes = 0;
    std::string last = TextOf("Money", "QuestCompletePopUp");
    ASSERT_TRUE(RunUntil(3.0f,
                         [&]
                         {
                             if (TextOf("Money", "QuestCompletePopUp") != last)
                             {
                                 last = TextOf("Money", "QuestCompletePopUp");
                                 ++changes;
                             }
                             return Named("AdButton", "QuestCompletePopUp").ActiveSelf();
                         }));
    EXPECT_EQ(TextOf("Money", "QuestCompletePopUp"), reward);
    EXPECT_GT(changes, 10) << "counted up over the frames";
    EXPECT_TRUE(pause->IsPaused());

    TapOn("AdButton", "QuestCompletePopUp");
    ASSERT_TRUE(RunUntil(30.0f, [&] { return closed; })) << "the watched ad closes the pop-up through its animation";
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(popUp->GetGameObject().ActiveSelf());
    EXPECT_EQ(Records().Data().Money - before, 120);

    popUp->AdWatched(true);
    Run(0.5f);
    EXPECT_EQ(Records().Data().Money - before, 120) << "a second watched result pays nothing";
}
