/*
 * Builds a small JSON scene in which a quest task carries one award, then checks what that award
 * does to other scene objects. Two paths are compared. In the live one the quest is activated and
 * its task finished with a Count. In the replay one the quest is recorded as completed before Init
 * sees the records. Tests that run both paths in one body call Clear in between, so neither
 * objects nor completion records leak into the next case.
 */
#include "QuestFixture.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

using nlohmann::json;

namespace
{

class TaskAwardsTest : public QuestFixture
{
protected:
    // One quest Q1 whose task T1 carries `award` on a child; the objects 51..55 stand in the scene, active.
    Quest& MakeQuest(const json& award)
    {
        json objects = json::array();
        for (int id = 51; id <= 55; ++id)
            objects.push_back({{"id", id}, {"name", fmt::format("O{}", id)}});
        json task = Task(11, "T1");
        task["children"].push_back({{"id", 19}, {"name", "Award"}, {"components", {award}}});
        objects.push_back(QuestObject(10, "Q1", {task}));
        _made = Make(objects);
        return Find<Quest>("Q1");
    }
    // Destroys what MakeQuest made and forgets the completed quests, for the next case.
    void Clear()
    {
        for (Engine::GameObject* root : _made)
            Engine::Object::Destroy(root);
        // A frame runs before the next scene is built, because that scene reuses the same names
        // and ids.
        Frame();
        Records().ResetData();
    }
    std::vector<Engine::GameObject*> _made;
    // Active means found by name: the checks rely on the lookup skipping inactive objects, so a
    // misspelt name would also read as inactive.
    bool Active(int id) { return PersistentScene().Find(fmt::format("O{}", id)) != nullptr; }
    static json Objects(std::initializer_list<int> ids)
    {
        json refs = json::array();
        for (int id : ids)
            refs.push_back({{"ref", id}});
        return refs;
    }
};

TEST_F(TaskAwardsTest, EnableObjectAppliesItsActivationListsThenItsCompletionListsLiveAndInTheReplay)
{
    const json award = {{"type", "AwardEnableObject"},
                        {"_onActivatedEnableObjects", Objects({51})},
                        {"_onActivatedDisableObjects", Objects({52})},
                        {"_onSaveTaskActivatedDisableObjects", Objects({53})},
                        {"_onCompletedEnableObjects", Objects({54})},
                        {"_onCompletedDisableObjects", Objects({55})}};
    // 51 and 54 hidden beforehand, so each list's effect shows.
    for (bool replay : {false, true})
    {
        SCOPED_TRACE(replay ? "replay" : "live");
        Quest& quest = MakeQuest(award);
        // Both lookups need their object still active, since a hidden one is no longer found by
        // name.
        PersistentScene().Find("O51")->SetActive(false);
        PersistentScene().Find("O54")->SetActive(false);
        if (replay)
            Records().ChangeQuestCompleted("Q1");
        quest.Init(Records());
        if (!replay)
        {
            quest.Activate();
            EXPECT_TRUE(Active(51));
            EXPECT_FALSE(Active(52));
            EXPECT_TRUE(Active(53));
            EXPECT_FALSE(Active(54)) << "the completion lists wait for the end";
            // A single Count finishes T1, and that triggers the completion lists.
            Find<QuestTestTask>("T1").Count();
        }
        // Both end the same way: shown 51 and 54, hidden 55; 52 and 53 as their own start left them.
        EXPECT_TRUE(Active(51));
        // Live, the activated list has hidden 52 and left 53 shown. In the replay it is the
        // reverse, as only the save list ran at the start.
        EXPECT_EQ(Active(52), replay);
        EXPECT_EQ(Active(53), !replay);
        EXPECT_TRUE(Active(54));
        EXPECT_FALSE(Active(55));
        Clear();
    }
}

TEST_F(TaskAwardsTest, SaveDisableObjectHidesOneRealSecondAfterTheReplayEvenWhilePaused)
{
    const json award = {{"type", "SaveAwardDisableObject"}, {"_objectsToDisable", Objects({51, 52})}};
    Quest& quest = MakeQuest(award);
    quest.Activate();
    Find<QuestTestTask>("T1").Count();
    Frames(90);
    EXPECT_TRUE(Active(51)) << "a live task leaves the objects alone";

    Clear();
    Records().ChangeQuestCompleted("Q1");
    Quest& replayed = MakeQuest(award);
    // Scaled time stands still from here on, so a wait measured in it would never end and 51 would
    // stay shown.
    Runtime.GetTime().SetTimeScale(0.0f);
    replayed.Init(Records());
    // After 54 frames the second must not be over, after 62 it must be, so the test holds only for
    // frame lengths between 1/62 and 1/54 of a second.
    Frames(54);
    EXPECT_TRUE(Active(51));
    Frames(8);
    EXPECT_FALSE(Active(51));
    EXPECT_FALSE(Active(52));
}

TEST_F(TaskAwardsTest, OpenCagesOpensEachCageAtOnceInTheReplayOnly)
{
    json award = {
        {"type", "SaveAwardOpenCages"},
        {"_rireCages", {{{"ref", 61}, {"component", "QuestTestCage"}}, {{"ref", 62}, {"component", "QuestTestCage"}}}}};
    for (bool replay : {false, true})
    {
        SCOPED_TRACE(replay ? "replay" : "live");
        json task = Task(11, "T1");
        task["children"] = {{{"id", 19}, {"name", "Award"}, {"components", {award}}}};
        // The cages are roots made in the same call as the quest, so the award's references to 61
        // and 62 have something to resolve to, and Clear removes them too.
        _made = Make({QuestObject(10, "Q1", {task}),
                      {{"id", 61}, {"name", "CageA"}, {"components", {{{"type", "QuestTestCage"}}}}},
                      {{"id", 62}, {"name", "CageB"}, {"components", {{{"type", "QuestTestCage"}}}}}});
        if (replay)
            Records().ChangeQuestCompleted("Q1");
        Quest& quest = Find<Quest>("Q1");
        quest.Init(Records());
        if (!replay)
        {
            quest.Activate();
            Find<QuestTestTask>("T1").Count();
        }
        // The counter is compared with exactly 1, so a cage opened twice by the replay would fail
        // as well.
        EXPECT_EQ(Find<QuestTestCage>("CageA").OpenedAtOnce, replay ? 1 : 0);
        EXPECT_EQ(Find<QuestTestCage>("CageB").OpenedAtOnce, replay ? 1 : 0);
        Clear();
    }
}

} // namespace
