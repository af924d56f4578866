/*
 * Runs chains of quests from the giver's offer through the tasks and awards to the completion
 * pop-up, and checks what the player, the records and the publisher's level events get to see.
 * Each test builds its scene with Make and then plays the outside world by hand: EnterZone for the
 * bird's arrival, Count for progress on a task, OnClosed for the pop-up and Died for a death. The
 * results are read from the shared log, the level events, the shown hints and the flags on quests
 * and givers. Completed quests have to be in the records before Make, because they are replayed
 * while the scene loads.
 */
#include "QuestFixture.h"

#include "engine/core/Scene.h"

#include <algorithm>

using nlohmann::json;
using QuestTestKinds::Log;

namespace
{

// The helpers look objects up by name in the scene, so they work only after a test has called
// Make.
class NewQuestSystemTest : public QuestFixture
{
protected:
    // Q1 (two tasks) from the giver G1, then Q2 (one task) from G2.
    void MakeTwoQuests()
    {
        // Givers and the flow refer to quests by id. The order in Flow decides which quest comes
        // first, and the givers' lists decide who offers it.
        Make({QuestObject(10, "Q1", {Task(11, "T1", {"A1"}), Task(12, "T2", {"A2"})}),
              QuestObject(20, "Q2", {Task(21, "T3")}), Giver(30, "G1", {10}), Giver(31, "G2", {20}), Flow({10, 20})});
    }
    NewQuestSystem& System() { return Find<NewQuestSystem>("Quests"); }
    // Shares its name with the fixture's JSON builder, which the using-declaration below keeps
    // visible. Giver("G1") finds an object, while Giver(30, "G1", {10}) describes one.
    QuestTestGiver& Giver(const char* name) { return Find<QuestTestGiver>(name); }
    QuestTestTask& TaskNamed(const char* name) { return Find<QuestTestTask>(name); }
    Quest& QuestNamed(const char* name) { return Find<Quest>(name); }
    QuestTestHints& Hints() { return Find<QuestTestHints>("Hints"); }
    using QuestFixture::Giver;
};

TEST_F(NewQuestSystemTest, AQuestRunsFromItsGiverToThePopUpAndTheNextGiverWakesOnlyWhenThePopUpCloses)
{
    MakeTwoQuests();
    NewQuestSystem& system = System();
    // The first quest is current as soon as the scene is made; no frame has to pass.
    ASSERT_EQ(system.CurrentQuest(), &QuestNamed("Q1"));
    EXPECT_TRUE(Giver("G1").CanGiveQuest());
    EXPECT_FALSE(Giver("G2").CanGiveQuest());
    ASSERT_EQ(Hints().Shown.size(), 1u);
    EXPECT_EQ(Hints().Shown[0].Point.Get(), &Giver("G1").GetTransform());

    // G2 holds the second quest, so its zone must have no effect while Q1 is on offer.
    Giver("G2").EnterZone();
    EXPECT_TRUE(LevelEvents().empty()) << "a giver that cannot give the quest starts nothing";

    std::vector<std::string> heard;
    system.OnQuestStart.Subscribe([&](Quest& quest) { heard.push_back("start " + quest.QuestID); });
    Giver("G1").EnterZone();
    EXPECT_EQ(heard, std::vector<std::string>{"start Q1"});
    // The level number is the quest's place in the flow, counted from 1.
    EXPECT_EQ(LevelEvents(), std::vector<std::string>{"level_start 1"});
    EXPECT_FALSE(Giver("G1").CanGiveQuest()) << "a running quest takes every giver's offer away";
    EXPECT_TRUE(TaskNamed("T1").IsActivated);
    // The key is the quest id followed by the task's number from 1: "Q1" and 1 give "Q11".
    EXPECT_EQ(TaskNamed("T1").TaskDescriptionLocalizationKey(), "Q11");
    ASSERT_EQ(Hints().Shown.size(), 1u) << "the markers follow the active task";
    EXPECT_EQ(Hints().Shown[0].Point.Get(), &TaskNamed("T1").GetTransform());

    TaskNamed("T1").Count();
    EXPECT_TRUE(TaskNamed("T2").IsActivated);
    EXPECT_EQ(Hints().Shown[0].Point.Get(), &TaskNamed("T2").GetTransform());

    // At the completion the record already holds the quest, and the level-complete event has gone out.
    system.OnQuestComplete.Subscribe(
        [&](Quest& quest)
        {
            // Read inside the callback, because after Count returns the order of saving, reporting
            // and telling listeners could no longer be seen. back() is valid since level_start 1
            // was sent before.
            bool saved = Records().Data().CompletedQuests.contains(quest.QuestID);
            heard.push_back("complete " + quest.QuestID + (saved ? " saved" : " unsaved") + " after " +
                            LevelEvents().back());
        });
    // T2 is the last task, so this one call completes the task, the quest and the level.
    TaskNamed("T2").Count();
    EXPECT_EQ(heard.back(), "complete Q1 saved after level_complete 1");
    EXPECT_TRUE(QuestNamed("Q1").IsQuestCompleted);
    EXPECT_TRUE(Giver("G1").IsCompleted());
    // The system already moves on to Q2, but no marker is shown and no giver can offer it until
    // the pop-up closes.
    EXPECT_EQ(system.CurrentQuest(), &QuestNamed("Q2"));
    EXPECT_TRUE(Hints().Shown.empty());

    Giver("G2").EnterZone();
    EXPECT_FALSE(Giver("G2").CanGiveQuest());
    // The two events are level_start 1 and level_complete 1.
    EXPECT_EQ(LevelEvents().size(), 2u) << "nothing starts before the pop-up has closed";

    Find<QuestTestPopUp>("PopUp").OnClosed.Invoke(QuestNamed("Q1"));
    EXPECT_TRUE(Giver("G2").CanGiveQuest());
    EXPECT_FALSE(Giver("G1").CanGiveQuest()) << "a completed giver is never enabled again";
    ASSERT_EQ(Hints().Shown.size(), 1u);
    EXPECT_EQ(Hints().Shown[0].Point.Get(), &Giver("G2").GetTransform());
    // The entry made before the pop-up closed is not remembered; the player has to enter the zone
    // again to start Q2.
    Giver("G2").EnterZone();
    EXPECT_EQ(LevelEvents().back(), "level_start 2");
}

TEST_F(NewQuestSystemTest, TheNextTaskIsActiveBeforeLateListenersHearThePreviousOneEnd)
{
    Make({QuestObject(10, "Q1", {Task(11, "T1"), Task(12, "T2"), Task(13, "T3")}), Giver(30, "G1", {10}), Flow({10})});
    Quest& quest = QuestNamed("Q1");
    std::vector<std::string> heard;
    // As the quest panel does: it follows each task once told of its activation.
    std::vector<Engine::ScopedConnection> followers;
    // Has to be subscribed before the quest starts, or the activation of T1 would be missed.
    quest.OnTaskActivated.Subscribe(
        [&](QuestTask& task)
        {
            // The connection is kept in a list that outlives the callback, so that the listener is
            // still there when the task ends.
            followers.push_back(task.OnTaskCompleted.Subscribe(
                [&](QuestTask& ended)
                {
                    // Asks for the active task at the moment the listener runs. By then the quest
                    // must have moved on: when T1 ends the answer is already T2.
                    QuestTask* active = quest.ActiveTask();
                    heard.push_back(ended.TaskName + " ended, active " + (active ? active->TaskName : "none"));
                }));
        });
    Giver("G1").EnterZone();
    TaskNamed("T1").Count();
    TaskNamed("T2").Count();
    EXPECT_EQ(heard, (std::vector<std::string>{"T1 ended, active T2", "T2 ended, active T3"}));
}

TEST_F(NewQuestSystemTest, ADeathFailsTheCurrentLevelOnceWithoutStoppingTheQuest)
{
    MakeTwoQuests();
    // No giver has been entered yet, but Q1 is the current quest and so its level fails.
    Health.Died.Invoke();
    EXPECT_EQ(LevelEvents(), std::vector<std::string>{"level_fail 1"}) << "an offered quest fails the same way";

    Giver("G1").EnterZone();
    Health.Died.Invoke();
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{"level_fail 1", "level_start 1", "level_fail 1"}));
    EXPECT_TRUE(QuestNamed("Q1").IsQuestInProgress);
    EXPECT_TRUE(TaskNamed("T1").IsActivated);

    // Finishes Q1, closes its pop-up and starts Q2, so that the next death falls into level 2.
    TaskNamed("T1").Count();
    TaskNamed("T2").Count();
    Find<QuestTestPopUp>("PopUp").OnClosed.Invoke(QuestNamed("Q1"));
    Giver("G2").EnterZone();
    // Drops the events of the steps above, so the check sees only what the death itself sends.
    Plugin->ClearEvents();
    Health.Died.Invoke();
    EXPECT_EQ(LevelEvents(), std::vector<std::string>{"level_fail 2"});

    // T3 is the only task of Q2, the last quest. Its completion is reported too, hence the second
    // clearing.
    TaskNamed("T3").Count();
    Plugin->ClearEvents();
    Health.Died.Invoke();
    EXPECT_TRUE(LevelEvents().empty()) << "with every quest done there is no level to fail";
    EXPECT_EQ(System().CurrentQuest(), nullptr);
}

TEST_F(NewQuestSystemTest, CompletedQuestsReplayAtLoadAndTheFirstOpenOneIsOffered)
{
    // Written before Make, since the replay takes place while the scene is built.
    Records().ChangeQuestCompleted("Q1");
    Records().ChangeQuestCompleted("Q2");
    Make({QuestObject(10, "Q1", {Task(11, "T1", {"A1", "B1"}), Task(12, "T2", {}, {{"IsCycled", true}})}),
          QuestObject(20, "Q2", {Task(21, "T3")}), QuestObject(40, "Q3", {Task(41, "T4", {"A4"})}),
          Giver(30, "G1", {10, 20}), Giver(31, "G2", {40}), Flow({10, 20, 40})});

    NewQuestSystem& system = System();
    EXPECT_EQ(system.CurrentQuest(), &QuestNamed("Q3"));
    EXPECT_TRUE(Giver("G1").IsCompleted());
    EXPECT_FALSE(Giver("G1").CanGiveQuest());
    EXPECT_TRUE(Giver("G2").CanGiveQuest());
    EXPECT_TRUE(LevelEvents().empty()) << "a replay reports no level";
    // Each replayed task is initialised and activated before the next one is touched. All awards
    // hear of the activation first, with true for "from save", and are granted only afterwards.
    const std::vector<std::string> expected = {
        "T1 Init", "T1 Activate from save", "A1 OnTaskActivated T1 true", "B1 OnTaskActivated T1 true", "A1 GetAward",
        "B1 GetAward", "T1 Deactivate",
        // A cycled task grants its awards but stays active after the replay.
        "T2 Init", "T2 Activate from save", "T3 Init", "T3 Activate from save", "T3 Deactivate",
        // The open quest only initialises.
        "T4 Init"};
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(TaskNamed("T1").IsCompleted);
    EXPECT_TRUE(TaskNamed("T2").IsActivated);
    // A cycled task does not hold its quest back: T2 stays open and watching, while Q1 counts as
    // completed.
    EXPECT_FALSE(TaskNamed("T2").IsCompleted);
    EXPECT_TRUE(TaskNamed("T2").Watching);
    EXPECT_TRUE(QuestNamed("Q1").IsQuestCompleted);
    EXPECT_FALSE(QuestNamed("Q1").IsQuestInProgress);
}

TEST_F(NewQuestSystemTest, AQuestWithoutTasksIsLeftOutSoTheNextOneIsOffered)
{
    // G1 holds only the empty quest, so it has nothing to offer and G2 is the first giver that
    // can.
    Make({QuestObject(10, "Empty", {}), QuestObject(20, "Q2", {Task(21, "T1")}), Giver(30, "G1", {10}),
          Giver(31, "G2", {20}), Flow({10, 20})});
    EXPECT_EQ(System().CurrentQuest(), &QuestNamed("Q2"));
    EXPECT_FALSE(Giver("G1").CanGiveQuest());
    EXPECT_TRUE(Giver("G2").CanGiveQuest());
}

TEST_F(NewQuestSystemTest, AnIntroductoryGiverKeepsTheOrdinaryOnesFromOfferingTheQuest)
{
    // The last argument makes Intro the introductory giver. It comes second in the scene, so its
    // priority cannot come from the order.
    Make({QuestObject(10, "Q1", {Task(11, "T1")}), Giver(30, "Ordinary", {10}), Giver(31, "Intro", {10}, true),
          Flow({10})});
    EXPECT_TRUE(Giver("Intro").CanGiveQuest());
    EXPECT_FALSE(Giver("Ordinary").CanGiveQuest());
    ASSERT_EQ(Hints().Shown.size(), 1u);
    EXPECT_EQ(Hints().Shown[0].Point.Get(), &Giver("Intro").GetTransform());
    Giver("Intro").EnterZone();
    // The system hands out interface pointers, so the giver is cast to the same type before the
    // addresses are compared.
    EXPECT_EQ(System().CurrentQuestContainer(), static_cast<IQuestContainer*>(&Giver("Intro")));
    EXPECT_EQ(System().QuestContainer(QuestNamed("Q1")), static_cast<IQuestContainer*>(&Giver("Ordinary")))
        << "the first gathered giver holding it";
}

TEST_F(NewQuestSystemTest, LiveAwardsRunAroundTheTaskInTheirOrderAndProgressIsNotClamped)
{
    Make({QuestObject(10, "Q1", {Task(11, "T1", {"A1", "B1"}, {{"SubTaskCount", 2}})}), Giver(30, "G1", {10}),
          Flow({10})});
    Giver("G1").EnterZone();
    QuestTestTask& task = TaskNamed("T1");
    // Decrementing at zero gives -1. The increment brings the count back to 0, and it then takes
    // both Count calls to reach the SubTaskCount of 2.
    task.ActionSubTaskDecrement();
    EXPECT_EQ(task.SubTaskCompletedCount, -1);
    task.ActionSubTaskIncrement();
    task.Count();
    task.Count();
    // Unlike in a replay, the giver's briefing comes before the activation, and the awards are
    // told false.
    const std::vector<std::string> expected = {
        "T1 Init",     "G1 briefing Q1", "T1 Activate",  "A1 OnTaskActivated T1 false", "B1 OnTaskActivated T1 false",
        "A1 GetAward", "B1 GetAward",    "T1 Deactivate"};
    EXPECT_EQ(Log(), expected);
    task.ActionTaskEnd();
    EXPECT_EQ(Log().size(), expected.size()) << "a completed task ends once";
}

} // namespace
