/*
 * Checks the phase system, which plays a story's tasks phase by phase and saves each finished
 * phase under the phase's own name. MakeStory builds the tasks and adds the phases by hand; the
 * test then hands over the story giver and calls OnInitialize and Init in that order. Saved keys
 * have to exist before Init, which replays the finished phases and starts the first open one.
 */
#include "QuestFixture.h"

#include "QuestSystem/PhaseSystem/QuestSystem.h"

#include "GameSystems/SaveLoadService/SaveLoadService.h"

using nlohmann::json;
using QuestTestKinds::Log;

namespace
{

class PhaseQuestSystemTest : public QuestFixture
{
protected:
    SaveLoadService& Saves() { return Contexts.ProjectContainer().Resolve<SaveLoadService>(); }
    QuestTestTask& TaskNamed(const char* name) { return Find<QuestTestTask>(name); }

    // A story giver whose story tasks P1a, P2a and P2b stand under one parent, and the phase system beside it.
    QuestSystem& MakeStory()
    {
        Make({{{"id", 30},
               {"name", "Story"},
               {"components",
                {{{"type", "QuestTestGiver"}, {"IsStoryContainer", true}, {"StoryTasksParent", {{"ref", 60}}}}}},
               {"children",
                {{{"id", 60},
                  {"name", "StoryTasks"},
                  {"children", {Task(61, "P1a"), Task(62, "P2a"), Task(63, "P2b")}}}}}},
              {{"id", 70}, {"name", "Phases"}, {"components", {{{"type", "QuestSystem"}}}}}});
        QuestSystem& system = Find<QuestSystem>("Phases");
        auto task = [&](const char* name) { return Engine::Ref<QuestTask>(&TaskNamed(name)); };
        // The name given to the phase is also its save key, so it must match the string passed to
        // Save and KeyExists.
        system.SceneQuestPhases.push_back(std::make_unique<QuestObsolete>("Phase1", std::vector{task("P1a")}));
        system.SceneQuestPhases.push_back(
            std::make_unique<QuestObsolete>("Phase2", std::vector{task("P2a"), task("P2b")}));
        return system;
    }
};

TEST_F(PhaseQuestSystemTest, ASavedPhaseReplaysLiveAndTheNextRunsToItsOwnSaveKey)
{
    // Marks the first phase as done before the system looks at its saves.
    Saves().Save("Phase1", true);
    QuestSystem& system = MakeStory();
    system.SetCurrentQuestContainer(&Find<QuestTestGiver>("Story"));
    system.OnInitialize();
    system.Init();

    ASSERT_TRUE(system.IsSystemReady);
    EXPECT_EQ(system.AllStoryTasks.size(), 3u);
    // P1a runs through activation and end at once. Both tasks of Phase2 are then initialised, but
    // only the first is activated, as tasks within a phase run one after another.
    const std::vector<std::string> started = {"P1a Init", "P1a Activate", "P1a Deactivate",
                                              "P2a Init", "P2b Init",     "P2a Activate"};
    EXPECT_EQ(Log(), started) << "a phase's replay is live: no task hears it comes from the save";
    EXPECT_TRUE(system.SceneQuestPhases[0]->IsQuestCompleted);
    ASSERT_EQ(system.CurrentPhase(), system.SceneQuestPhases[1].get());
    ASSERT_EQ(system.InProgressPhaseTasks.size(), 1u);
    EXPECT_EQ(system.InProgressPhaseTasks[0].Get(), &TaskNamed("P2a"));
    EXPECT_EQ(system.UnfinishedPhaseTasks.size(), 1u);

    system.Init();
    EXPECT_EQ(Log().size(), started.size()) << "a second Init does nothing";

    // Ending P2a wakes P2b but saves nothing yet; the key appears only once the last task of the
    // phase has ended.
    TaskNamed("P2a").Count();
    EXPECT_TRUE(TaskNamed("P2b").IsActivated);
    EXPECT_FALSE(Saves().KeyExists("Phase2"));
    system.DebugFinishTask();
    EXPECT_TRUE(TaskNamed("P2b").IsCompleted);
    EXPECT_TRUE(Saves().KeyExists("Phase2"));
    EXPECT_EQ(system.FinishedStoryTasks.size(), 2u);
    EXPECT_EQ(system.CurrentPhase(), nullptr) << "with every phase done none is current";
}

TEST_F(PhaseQuestSystemTest, WithoutAStoryGiverItIsNeverReady)
{
    QuestSystem& system = MakeStory();
    // The story giver stands in the scene but was not handed to the system, so Init leaves
    // everything untouched.
    system.Init();
    EXPECT_FALSE(system.IsSystemReady);
    EXPECT_FALSE(TaskNamed("P1a").IsActivated);
}

} // namespace
