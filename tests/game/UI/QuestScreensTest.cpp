// The quest screens over the real quest flow with stand-in task kinds and givers: the reward pop-up (its count-up
// on real time while the game is paused, its one payment, the task line) and the HUD's quest panel (its line and
// bar through a quest, and a language change). The screens have no animators here, so closing ends at once.
#include "game/QuestSystem/QuestFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "UI/HUD/QuestPanel.h"
#include "UI/Localisation/LanguageService.h"
#include "UI/QuestComplete/QuestCompletePopUp.h"
#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/text/Text.h"

#include <string>
#include <vector>

using nlohmann::json;

namespace
{

// Fills only the key and the English and Russian texts, the two languages these tests switch
// between; in ChangeLanguage, 10 is English and 30 is Russian.
LocalizationData Row(const char* key, const char* en, const char* ru)
{
    LocalizationData row;
    row.code = key;
    row.en = en;
    row.ru = ru;
    return row;
}

// Builds a small quest flow with both screens on top and reads results back through the texts, the
// bar and the active flags. SetUp prepares only the text table and the language; a test calls
// MakeQuests itself, so it can alter the table before the panel writes its first line.
class QuestScreensTest : public QuestFixture
{
protected:
    // These three stay null until MakeQuests has run, and Part reads both screens, so no text, bar
    // or button can be looked up before that call.
    QuestCompletePopUp* PopUp = nullptr;
    QuestPanel* Panel = nullptr;
    PauseLogic* Pause = nullptr;
    // The balance at the end of MakeQuests; payments are checked as a difference from it, so the
    // starting balance does not matter.
    int MoneyBefore = 0;
    int CoinFlights = 0;
    // One entry for each OnClosed event: the quest's ID and whether the game was still paused at
    // that moment, for example "Q1 unpaused".
    std::vector<std::string> Closed;

    void SetUp() override
    {
        // The base fixture comes first, and the table and language are in place before any panel
        // exists, so its first line is already in English.
        QuestFixture::SetUp();
        BrisvaneLocalization::Setup(Table(), Runtime);
        Language().ChangeLanguage(LanguageService::English);
    }
    void TearDown() override
    {
        // The text table is static and would outlive the fixture, so it is reset here to keep one
        // test's rows, erased or replaced, from reaching the next.
        QuestFixture::TearDown();
        BrisvaneLocalization::Reset();
    }

    // A task's key is its quest's ID followed by the task's place counted from one: the first task
    // of Q1 reads "Q11", the second "Q12". The two other keys are the panel's invitation and its
    // line for a quest just started.
    static std::vector<LocalizationData> Table()
    {
        return {Row("ComeToMe", "Come to me!", "Иди ко мне!"), Row("HearMeOut", "Hear me out!", "Выслушай меня!"),
                Row("Q11", "Poop on people", "Накакай на людей"), Row("Q12", "Fly home", "Лети домой")};
    }
    LanguageService& Language() { return Contexts.ProjectContainer().Resolve<LanguageService>(); }

    // Q1 (tasks of `firstSteps` and `secondSteps` steps, reward 100) from G1, then Q2 from G2; the pop-up and the
    // panel over the flow, and the pause they share.
    // With `animated`, the panel plays the HUD's own animator, whose next-mission animation sends "SetVisual".
    void MakeQuests(int firstSteps, int secondSteps = 1, bool animated = false)
    {
        // The numbers are object ids that tie the parts together: Q1 is 10 with tasks 11 and 12,
        // giver G1 hands out 10 and G2 hands out 20. The flow lists the quests in the order 10,
        // 20.
        Make({QuestObject(10, "Q1",
                          {Task(11, "T1", {}, {{"SubTaskCount", firstSteps}}),
                           Task(12, "T2", {}, {{"SubTaskCount", secondSteps}})}),
              QuestObject(20, "Q2", {Task(21, "T3")}), Giver(30, "G1", {10}), Giver(31, "G2", {20}), Flow({10, 20})});
        // The quest system and the pause are bound in the scene container before the screens are
        // made, so both are there to be resolved when the screens are put together.
        Scene.Bind<NewQuestSystem>().FromInstance(Find<NewQuestSystem>("Quests"));
        Make({{{"id", 40}, {"name", "Pause"}, {"components", {{{"type", "PauseLogic"}}}}}});
        Pause = &Find<PauseLogic>("Pause");
        Scene.Bind<PauseLogic>().FromInstance(*Pause);
        // Ids 51 to 53 are the texts the pop-up writes. 54 and 55 are bare objects without a
        // button component; the tests look only at whether they are active and call the pop-up's
        // methods directly. The panel's reference to id 50 is met by the pop-up made in the same
        // call.
        auto screens = Make({{{"id", 50},
                              {"name", "RewardPopUp"},
                              {"components",
                               {{{"type", "QuestCompletePopUp"},
                                 {"description", Ref(51, "Text")},
                                 {"money", Ref(52, "Text")},
                                 {"bonusMoney", Ref(53, "Text")},
                                 {"adButton", {{"ref", 54}}},
                                 {"noThanksButton", {{"ref", 55}}}}}},
                              {"children",
                               {{{"id", 51}, {"name", "Description"}, {"components", {{{"type", "Text"}}}}},
                                {{"id", 52}, {"name", "Money"}, {"components", {{{"type", "Text"}}}}},
                                {{"id", 53}, {"name", "Bonus"}, {"components", {{{"type", "Text"}}}}},
                                {{"id", 54}, {"name", "Ad"}},
                                {{"id", 55}, {"name", "NoThanks"}}}}},
                             PanelObject(animated)});
        // By the objects made: the pop-up hides itself when it starts, and hidden objects are not found by name.
        PopUp = screens[0]->GetComponent<QuestCompletePopUp>();
        // The indices follow the order in the list above: the pop-up first, the panel second.
        Panel = screens[1]->GetComponent<QuestPanel>();
        // The pause is read inside the callback, because by the time a test looks, the order of
        // unpausing and closing could no longer be told.
        PopUp->OnClosed.Subscribe([this](Quest& quest)
                                  { Closed.push_back(quest.QuestID + (Pause->IsPaused() ? " paused" : " unpaused")); });
        // Counts the events only; the transform and the flag they carry are ignored.
        Contexts.ProjectContainer().Resolve<GameplayEventSystem>().OnQuestMoneyCollect.Subscribe(
            [this](Engine::Transform*, bool) { ++CoinFlights; });
        MoneyBefore = Records().Data().Money;
    }
    // The panel's own object is id 60, with its line and bar as children 61 and 62. Without the
    // animator nothing sends "SetVisual", so tests that need that event call Panel->SetVisual()
    // themselves.
    static json PanelObject(bool animated)
    {
        json panel = {{"type", "QuestPanel"},
                      {"questCompletePopUp", Ref(50, "QuestCompletePopUp")},
                      {"taskDescription", Ref(61, "Text")},
                      {"fillImage", Ref(62, "SlicedFilledImage")}};
        json components = json::array();
        json children = {{{"id", 61}, {"name", "Line"}, {"components", {{{"type", "Text"}}}}},
                         {{"id", 62}, {"name", "Bar"}, {"components", {{{"type", "SlicedFilledImage"}}}}}};
        // The animator sits on the panel's own object, hence the reference to 60, and is added
        // ahead of the panel. "Box" is the child whose scale the animation test reads afterwards.
        if (animated)
        {
            components.push_back({{"type", "Animator"}, {"controller", "animators/QuestPanel"}});
            panel["animator"] = Ref(60, "Animator");
            children.push_back({{"id", 63}, {"name", "Box"}});
        }
        components.push_back(panel);
        return {{"id", 60}, {"name", "Panel"}, {"components", components}, {"children", children}};
    }
    QuestTestTask& TaskNamed(const char* name) { return Find<QuestTestTask>(name); }
    void StartFirstQuest() { Find<QuestTestGiver>("G1").EnterZone(); }
    // Every step of both tasks of Q1: the pop-up opens.
    void CompleteFirstQuest()
    {
        // Loops on Watching rather than on a number of steps, so it fits any step count. T2 starts
        // watching once T1 is finished, so the names must stay in this order.
        StartFirstQuest();
        for (const char* name : {"T1", "T2"})
            while (TaskNamed(name).Watching)
                TaskNamed(name).Count();
    }
    // A part of the pop-up or of the panel.
    Engine::GameObject& Part(const char* name)
    {
        // Looks in the pop-up first and then in the panel, which works because their children have
        // different names. Hidden children must be found too, since Shown asks about buttons that
        // are still inactive.
        Engine::Transform* part = PopUp->GetTransform().Find(name);
        if (part == nullptr)
            part = Panel->GetTransform().Find(name);
        EXPECT_NE(part, nullptr) << name;
        return part->GetGameObject();
    }
    std::string TextOf(const char* name) { return Part(name).GetComponent<Engine::Text>()->GetText(); }
    // Reads the part's own flag, not whether its parents are active, so a hidden pop-up does not
    // change the answer.
    bool Shown(const char* name) { return Part(name).ActiveSelf(); }
    float Fill() { return Part("Bar").GetComponent<SlicedFilledImage>()->GetFillAmount(); }
    // Loads the record from the save instead of the one in memory, so a payment that was never
    // saved shows up as a difference. With nothing saved it gives -1.
    int StoredMoney()
    {
        auto stored = Contexts.ProjectContainer().Resolve<SaveLoadService>().Load<PlayerLocalData>(
            PlayerLocalDataManager::PLAYER_LOCAL_DATA);
        return stored ? stored->Money : -1;
    }
};

} // namespace

TEST_F(QuestScreensTest, ThePopUpCountsTheRewardUpOnRealTimeWhileTheGameIsPausedThenOffersTheAdAndLaterNoThanks)
{
    MakeQuests(1);
    CompleteFirstQuest();
    ASSERT_TRUE(PopUp->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Pause->IsPaused());
    EXPECT_FLOAT_EQ(Runtime.GetTime().TimeScale(), PauseLogic::PausedTimeScale);
    EXPECT_EQ(TextOf("Money"), "+0<sprite=0>");
    // Three times the reward of 100. Only the plain amount counts up; this one is written in full
    // when the pop-up opens.
    EXPECT_EQ(TextOf("Bonus"), "+300<sprite=0>") << "the tripled reward from the start";
    EXPECT_FALSE(Shown("Ad"));
    EXPECT_FALSE(Shown("NoThanks"));

    Frames(12); // 0.2 s of real time: still waiting
    EXPECT_EQ(TextOf("Money"), "+0<sprite=0>");
    // Keeps each new text once, in order, and stops when the ad button appears. The limit of 90
    // frames turns a button that never comes into a failure instead of an endless loop.
    std::vector<std::string> seen;
    for (int frame = 0; frame < 90 && !Shown("Ad"); ++frame)
    {
        Frame();
        if (seen.empty() || seen.back() != TextOf("Money"))
            seen.push_back(TextOf("Money"));
    }
    ASSERT_TRUE(Shown("Ad")) << "within a second and a quarter of real time";
    EXPECT_EQ(seen.back(), "+100<sprite=0>");
    // A jump straight from 0 to 100 would leave at most two entries here.
    EXPECT_GT(seen.size(), 20u) << "counted up over many frames";
    EXPECT_FALSE(Shown("NoThanks"));

    // 290 frames are about 4.83 s and the 15 after them make about 5.08 s, so the two checks stand
    // on either side of 5 s counted from the ad button's appearance.
    Frames(4 * 60 + 50);
    EXPECT_FALSE(Shown("NoThanks")) << "not before 5 s of real time";
    Frames(15);
    EXPECT_TRUE(Shown("NoThanks"));
    EXPECT_TRUE(Pause->IsPaused()) << "still paused all along";
}

namespace
{
// Paid is the total over all the actions together; 0 also means that the pop-up is expected to
// stay open.
struct PaymentCase
{
    const char* Name;
    std::vector<int> Actions; // 0 no-thanks, 1 the ad watched, 2 the ad not watched
    int Paid;
};
class QuestRewardPaymentTest : public QuestScreensTest, public testing::WithParamInterface<PaymentCase>
{
};
} // namespace

TEST_P(QuestRewardPaymentTest, TheRewardIsPaidOnceAndStoredAtOnceHoweverThePlayerTakesIt)
{
    const PaymentCase& c = GetParam();
    MakeQuests(1);
    CompleteFirstQuest();
    // The actions follow each other without a frame between them, so a second one meets a pop-up
    // that has only just closed.
    for (int action : c.Actions)
    {
        if (action == 0)
            PopUp->NoThanksButton();
        else
            PopUp->AdWatched(action == 1);
    }
    EXPECT_EQ(Records().Data().Money - MoneyBefore, c.Paid);
    EXPECT_EQ(StoredMoney() - MoneyBefore, c.Paid) << "stored, like the completion";
    // However many actions there were, one payment raises one collect event.
    EXPECT_EQ(CoinFlights, c.Paid > 0 ? 1 : 0);
    if (c.Paid > 0)
    {
        // The single entry also shows that OnClosed came once, as a second closing would have
        // added another.
        EXPECT_EQ(Closed, std::vector<std::string>{"Q1 unpaused"}) << "unpaused before OnClosed";
        EXPECT_FALSE(PopUp->GetGameObject().ActiveSelf());
    }
    else
    {
        EXPECT_TRUE(Closed.empty());
        EXPECT_TRUE(PopUp->GetGameObject().ActiveSelf()) << "the pop-up stays as it was";
    }
}

// The plain reward is 100 and the tripled one 300. With {0, 1} the first action pays 100 and the
// late ad result adds nothing; with {2, 1} the unwatched ad pays nothing and leaves the pop-up
// open, so the watched one still pays 300. The names become part of the test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(Ways, QuestRewardPaymentTest,
                         testing::Values(PaymentCase{"NoThanksTwice", {0, 0}, 100},
                                         PaymentCase{"AdResultToldTwice", {1, 1}, 300},
                                         PaymentCase{"AdAfterNoThanks", {0, 1}, 100},
                                         PaymentCase{"AdNotWatched", {2}, 0},
                                         PaymentCase{"AdNotWatchedThenWatched", {2, 1}, 300}),
                         [](const testing::TestParamInfo<PaymentCase>& info) { return info.param.Name; });

namespace
{
// Steps is what T1 needs, and DoneWhenShown is the count written into T1 just before the pop-up
// opens.
struct TaskLineCase
{
    const char* Name;
    int Steps;
    int DoneWhenShown;
    const char* Line;
};
class QuestRewardTaskLineTest : public QuestScreensTest, public testing::WithParamInterface<TaskLineCase>
{
};
} // namespace

TEST_P(QuestRewardTaskLineTest, ThePopUpsTaskLineShowsStepsDoneOverStepsNeeded)
{
    const TaskLineCase& c = GetParam();
    MakeQuests(c.Steps);
    StartFirstQuest();
    while (TaskNamed("T1").Watching)
        TaskNamed("T1").Count();
    // T1 is already finished, so its count can be overwritten without moving the quest on. That is
    // how a line such as 2/4 can be reached at all.
    TaskNamed("T1").SubTaskCompletedCount = c.DoneWhenShown;
    // T2 has one step, so this count finishes the quest and opens the pop-up, which still
    // describes the first task.
    TaskNamed("T2").Count();
    EXPECT_EQ(TextOf("Description"), c.Line);
}

// Unlike the HUD's panel, the pop-up does show a counter for a task of one step; only a task with
// no steps goes without.
INSTANTIATE_TEST_SUITE_P(Steps, QuestRewardTaskLineTest,
                         testing::Values(TaskLineCase{"NoSteps", 0, 0, "Poop on people"},
                                         TaskLineCase{"OneStep", 1, 1, "Poop on people 1/1"},
                                         TaskLineCase{"ThreeSteps", 3, 3, "Poop on people 3/3"},
                                         TaskLineCase{"TwoOfFour", 4, 2, "Poop on people 2/4"}),
                         [](const testing::TestParamInfo<TaskLineCase>& info) { return info.param.Name; });

TEST_F(QuestScreensTest, ThePanelInvitesThenCountsTheTaskAndFillsItsBarStepByStep)
{
    MakeQuests(5, 1);
    EXPECT_EQ(TextOf("Line"), "Come to me!");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    // Starting the quest raises a flag that the first SetVisual turns into the "Hear me out!" line
    // and uses up; the second one then finds the active task.
    StartFirstQuest();
    // The next-mission animation's event, as the HUD's animator sends it.
    Panel->SetVisual();
    EXPECT_EQ(TextOf("Line"), "Hear me out!");
    Panel->SetVisual();
    EXPECT_EQ(TextOf("Line"), "Poop on people 0/5") << "the flag shows once; then the task, none done";
    for (int step = 1; step <= 4; ++step)
    {
        TaskNamed("T1").Count();
        EXPECT_EQ(TextOf("Line"), "Poop on people " + std::to_string(step) + "/5");
        EXPECT_FLOAT_EQ(Fill(), step / 5.0f);
    }
    EXPECT_EQ(Panel->ActiveTask(), &TaskNamed("T1"));

    // No frame runs between the change and the check, so the line has to be rewritten inside the
    // call.
    Language().ChangeLanguage(30);
    EXPECT_EQ(TextOf("Line"), "Накакай на людей 4/5") << "the same frame, in the new language";

    // The fifth step hands over to T2, but no SetVisual is sent here, so the line still shows T1's
    // last count while ActiveTask is already T2.
    TaskNamed("T1").Count();
    EXPECT_EQ(TextOf("Line"), "Накакай на людей 5/5");
    EXPECT_EQ(Panel->ActiveTask(), &TaskNamed("T2"));
    TaskNamed("T2").Count();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(TextOf("Line"), "Накакай на людей 5/5") << "a task of one step shows no counter";

    // Without an animator the pop-up closes inside this call, so the panel is back at its
    // invitation, still in Russian, with no frame run.
    PopUp->NoThanksButton();
    EXPECT_EQ(TextOf("Line"), "Иди ко мне!") << "after a completion the panel invites to the next giver";
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(QuestScreensTest, ALanguageChangeRewritesTheLineFromWhatThePanelIsWaitingFor)
{
    MakeQuests(1);
    Language().ChangeLanguage(30);
    EXPECT_EQ(TextOf("Line"), "Иди ко мне!") << "no task and no flag";

    // SetVisual is not called here: the language change itself writes the line and uses up the
    // flag, so the next change shows the task. T1 has one step and therefore no counter.
    StartFirstQuest();
    Language().ChangeLanguage(10);
    EXPECT_EQ(TextOf("Line"), "Hear me out!") << "a quest just started";
    Language().ChangeLanguage(30);
    EXPECT_EQ(TextOf("Line"), "Накакай на людей") << "the flag is used once; then the task's own text";

    // A missing row shows its key in the line instead of leaving the old text standing.
    BrisvaneLocalization::localizationTexts.erase("Q11");
    Language().ChangeLanguage(10);
    EXPECT_EQ(TextOf("Line"), "NOT FOUND[Q11]");
}

TEST_F(QuestScreensTest, ThePanelsAnimationWritesTheTaskLineWhenTheTaskFollowsABriefing)
{
    MakeQuests(3, 1, true);
    Quest& quest = Find<Quest>("Q1");
    QuestTestTask& task = TaskNamed("T1");
    // The quest is started through the event and not through G1, so the task's link to its quest
    // is set by hand.
    task.RelatedQuest = &quest;
    // A giver with a briefing: the quest starts, and its first task only once the pigeon has had its say.
    Find<NewQuestSystem>("Quests").OnQuestStart.Invoke(quest);
    Frames(30);
    ASSERT_EQ(TextOf("Line"), "Hear me out!") << "the start's next-mission animation wrote it";
    // Two more seconds pass with the quest started and no task active, well clear of the first
    // animation, before the task is announced.
    Frames(120);
    quest.OnTaskActivated.Invoke(task);
    Frames(40); // past the animation's half second
    EXPECT_EQ(TextOf("Line"), "Poop on people 0/3") << "the animation played again for the task";
    EXPECT_FLOAT_EQ(Part("Box").GetTransform().GetLocalScale().x, 1.0f) << "and brought the box back";
}

TEST_F(QuestScreensTest, ALineSetBeforeTheTextTableArrivesIsRewrittenWhenItDoes)
{
    // SetUp has already filled the table, so it is emptied before MakeQuests for the panel to
    // write its first line without it.
    BrisvaneLocalization::localizationTexts.clear(); // the remote configuration has not answered yet
    MakeQuests(5);
    ASSERT_EQ(TextOf("Line"), "NOT FOUND[ComeToMe]");
    BrisvaneLocalization::Setup(Table(), Runtime);
    EXPECT_EQ(TextOf("Line"), "Come to me!");

    StartFirstQuest();
    Panel->SetVisual();
    Panel->SetVisual();
    TaskNamed("T1").Count();
    ASSERT_EQ(TextOf("Line"), "Poop on people 1/5");
    // A refreshed table rewrites the line with its counter, in the current language.
    BrisvaneLocalization::Setup({Row("Q11", "Poop on cars", "Накакай на машины")}, Runtime);
    EXPECT_EQ(TextOf("Line"), "Poop on cars 1/5");
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
}
