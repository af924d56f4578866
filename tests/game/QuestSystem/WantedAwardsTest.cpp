/*
 * Checks how quest awards move the wanted level, with a real wanted system and a test task built
 * from JSON for each case. Make binds the wanted system first and then builds the task with its
 * awards, so that they can be injected with it. The tests start and count the task and read the
 * level, and Clear removes both objects before the next case. Time for the wanted system is passed
 * by hand in Calm.
 */
#include "QuestTestKinds.h"

#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::json;

namespace
{

// The real wanted system on the legacy balance (it calms down 0.1 a second once unseen for 3 s), ticked by hand,
// and one task carrying the awards under test.
struct WantedAwardsHub
{
    GameplayEventSystem Hub;
};

// WantedAwardsHub stands first among the bases, so the event hub is constructed before the
// fixture's runtime and destroyed after it, and outlives the objects that were given it.
class WantedAwardsTest : public WantedAwardsHub, public TestSupport::DistanceCheckFixture
{
protected:
    Engine::DiContainer Container{Runtime};
    WantedSystem* Wanted = nullptr;
    QuestTestTask* TaskUnderTest = nullptr;
    // Per case: binds that case's wanted system over the shared services.
    std::unique_ptr<Engine::DiContainer> Scope;
    // Read while the fixture is constructed, before SetUp overwrites the setting. The setting is
    // shared by the whole process, so TearDown has to put it back for later tests.
    bool SavedLegacy = BrisvaneConfig::remoteConfig.UseLegacyBalance;

    void SetUp() override
    {
        DistanceCheckFixture::SetUp();
        QuestTestKinds::Log().clear();
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
        Container.Bind<DistanceCheckSystem>().FromInstance(*System);
        BrisvaneConfig::remoteConfig.UseLegacyBalance = true;
    }
    void TearDown() override { BrisvaneConfig::remoteConfig.UseLegacyBalance = SavedLegacy; }

    // The wanted system (bound for the awards) and a task whose object carries `components` after the task.
    void Make(const json& components)
    {
        json wanted = {{"id", 1},
                       {"name", "Wanted"},
                       {"components",
                        {{{"type", "WantedSystem"},
                          {"_playerAgentType", "Player"},
                          {"_hideZoneType", "Hide"},
                          {"_wantedZoneType", "Wanted"}}}}};
        // Must exist before the first Instantiate, which injects through it. The wanted system is
        // bound only once it has been built, and the task comes after that.
        Scope = std::make_unique<Engine::DiContainer>(Runtime, &Container);
        Wanted = Instantiate(wanted).GetComponent<WantedSystem>();
        Scope->Bind<WantedSystem>().FromInstance(*Wanted);
        json task = {{"id", 2}, {"name", "T1"}, {"components", {{{"type", "QuestTestTask"}, {"TaskName", "T1"}}}}};
        for (const json& c : components)
            task["components"].push_back(c);
        TaskUnderTest = Instantiate(task).GetComponent<QuestTestTask>();
        Frame();
        TaskUnderTest->Init();
    }
    Engine::GameObject& Instantiate(const json& object)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {object}}}, "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        // Injected while the batch is still open, so the components have their services by the
        // time it closes.
        Scope->InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        return *roots.front();
    }
    void Clear()
    {
        Engine::Object::Destroy(&Wanted->GetGameObject());
        Engine::Object::Destroy(&TaskUnderTest->GetGameObject());
        Frame();
    }
    // Four unseen seconds: past the 3 s wait, so an unblocked level falls.
    void Calm()
    {
        Wanted->IncreaseWantedLevel(0.0f);
        // 32 steps of 0.125 s make 4 s. After the 3 s wait about one second of calming is left,
        // which takes an unblocked level from 3 to roughly 2.9.
        for (int i = 0; i < 32; ++i)
            Wanted->Tick(0.125f);
    }
};

TEST_F(WantedAwardsTest, RaiseWantedLevelHoldsTheLevelFromTheTaskStartToItsEndOnlyWhenAsked)
{
    for (bool block : {true, false})
    {
        SCOPED_TRACE(block ? "blocking" : "not blocking");
        Make({{{"type", "AwardRaiseWantedLevel"}, {"_targetLevel", 3}, {"_blockLevelDecreaseUntilCompleted", block}}});
        TaskUnderTest->ActionTaskStart(false);
        EXPECT_EQ(Wanted->WantedLevel(), 3);
        Calm();
        // One line for both cases: a blocked level is still exactly 3, an unblocked one is not.
        EXPECT_EQ(Wanted->Level() == 3.0f, block);

        // The end lifts any block, also one the award did not set.
        Wanted->BlockLevelDecrease(true);
        TaskUnderTest->Count();
        // The level is read after the task has ended, so the fall below is measured from there and
        // not from 3.
        float ended = Wanted->Level();
        Calm();
        EXPECT_LT(Wanted->Level(), ended);
        Clear();
    }
}

TEST_F(WantedAwardsTest, ARaiseWantedLevelTaskReplayedFromTheSaveRaisesNothing)
{
    Make({{{"type", "AwardRaiseWantedLevel"}, {"_targetLevel", 3}, {"_blockLevelDecreaseUntilCompleted", true}},
          {{"type", "SubTaskRaiseWantedLevel"}, {"_value", 1}}});
    // The true marks a replay. Started afresh, the first award would raise the level to 3, and the
    // count would add to it through the second.
    TaskUnderTest->ActionTaskStart(true);
    TaskUnderTest->Count();
    EXPECT_EQ(Wanted->WantedLevel(), 0);
}

TEST_F(WantedAwardsTest, EachCountedSubTaskRaisesByItsValueOrUpToItsMinimum)
{
    struct Case
    {
        bool upToMin;
        float value;
        float before;
        float after; // < 0: above `before`, by the weighted step
    };
    // With a minimum of 3 a level of 4 stays at 4, as the award never lowers. With 2.5 a level of
    // 2 rises to exactly 2.5, and a level already at its minimum stays there. Without a minimum
    // the size of the step is left open and only the rise is checked.
    const Case cases[] = {
        {false, 1.0f, 1.0f, -1.0f}, {true, 3.0f, 4.0f, 4.0f}, {true, 2.5f, 2.0f, 2.5f}, {true, 2.0f, 2.0f, 2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "up to min " << c.upToMin << ", value " << c.value << ", from " << c.before);
        Make({{{"type", "SubTaskRaiseWantedLevel"}, {"_raiseUpToMinLevel", c.upToMin}, {"_value", c.value}}});
        // Two subtasks, so that the single count below does not end the task.
        TaskUnderTest->SubTaskCount = 2;
        TaskUnderTest->ActionTaskStart(false);
        // Set after the start, so the level each case begins from is exactly the one in its row.
        Wanted->SetWantedLevel(c.before);
        TaskUnderTest->Count();
        if (c.after < 0.0f)
            EXPECT_GT(Wanted->Level(), c.before);
        else
            EXPECT_FLOAT_EQ(Wanted->Level(), c.after);
        Clear();
    }
}

} // namespace
