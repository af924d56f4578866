/*
 * Moves agents in and out of distance-check areas and checks how two quest tasks count it. One
 * task counts entries and takes back departures, the other counts departures and takes back
 * returns. Each test places agents, makes a started task from JSON fields, moves agents, calls
 * Settle and only then reads the count, the completion flag and the markers. Whether an agent was
 * already inside before the task started matters, so some tests also call Settle before making the
 * task.
 */
#include "game/GeneralTools/DistanceCheckSystem/DistanceCheckFixture.h"

#include "QuestSystem/Tasks/TaskMoveToSomeArea.h"
#include "QuestSystem/Tasks/TaskRemoveFromArea.h"

#include "engine/serialization/JsonArchive.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;

namespace
{
// Player and Crate are given to agents, Target and Other to areas. Some tasks list no agent type
// and still count the Player agent, so this value has to match what the task itself takes for the
// player.
constexpr int Player = 1;
constexpr int Crate = 5;
constexpr int Target = 3;
constexpr int Other = 4;
const Vector3 Away{100, 0, 100};

class AreaTasksTest : public TestSupport::DistanceCheckFixture
{
protected:
    DistanceCheckArea* AreaA = nullptr;
    DistanceCheckArea* AreaB = nullptr;

    void SetUp() override
    {
        DistanceCheckFixture::SetUp();
        // The three centres lie 20 apart on the x axis with a size of 4, so one agent is never in
        // two areas at once. A and B share a type, and the third differs so that the type filter
        // can be tested.
        AreaA = &MakeArea("A", AreaFormType::Sphere, {0, 0, 0}, {4, 1, 1}, Target);
        AreaB = &MakeArea("B", AreaFormType::Sphere, {20, 0, 0}, {4, 1, 1}, Target);
        MakeArea("Elsewhere", AreaFormType::Sphere, {-20, 0, 0}, {4, 1, 1}, Other);
    }

    // A task set up as scene data would, initialised (hints found) and activated live.
    template <typename T> T& MakeTask(nlohmann::json fields)
    {
        auto* task = PersistentScene().CreateGameObject("Task").AddComponent<T>();
        // The qualified call picks the base class's Construct even if T declares one of its own.
        task->QuestTask::Construct(System);
        Engine::SerializationContext context;
        context.Assets = &Runtime.Assets();
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, fields, context);
        // The fields are read before Init, which needs the listed types to find its hints.
        task->Serialize(archive);
        task->Init();
        task->ActionTaskStart(false);
        return *task;
    }

    // Gives a move two steps to be noticed and reported before a test reads the result.
    void Settle()
    {
        Step();
        Step();
    }

    static bool Marked(const QuestTask& task, const Engine::Component& c)
    {
        // Transforms are compared by address, so a marker on another object at the same position
        // does not match.
        for (const HintPoint& hint : task.HintPoints)
            if (hint.Point.Get() == &c.GetTransform())
                return true;
        return false;
    }
};
} // namespace

TEST_F(AreaTasksTest, ThePlayerMustBeInsideAsManyListedAreasAtOnceAsTheTaskCounts)
{
    DistanceCheckAgent& bird = MakeAgent("Bird", Away, Player);
    auto& task = MakeTask<TaskMoveToSomeArea>({{"SubTaskCount", 2}, {"_areaTypes", {Target}}});
    EXPECT_EQ(task.HintPoints.size(), 2u) << "one Area marker per listed area";

    MoveTo(bird, {0, 0, 0});
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 1);
    MoveTo(bird, {-20, 0, 0}); // out of A, into an area of another zone type
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 0);
    EXPECT_FALSE(task.IsCompleted);

    // A second bird stands for the player being in both at once.
    MoveTo(bird, {0, 0, 0});
    // This agent is created inside B after the task started, so its entry is still heard: 1 from
    // the first bird plus 1 makes 2.
    MakeAgent("Bird2", {20, 0, 0}, Player);
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 2);
    EXPECT_TRUE(task.IsCompleted);

    // Ended: its registrations are gone, so leaving changes nothing.
    MoveTo(bird, Away);
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 2);
}

TEST_F(AreaTasksTest, ATypeNamedTwiceStillCountsEachEnterOnce)
{
    // Two area entries times two agent types could register one entry four times. The target of 3
    // leaves room to see that: the count must be 1 after entering, not 3 with the task ended.
    DistanceCheckAgent& bird = MakeAgent("Bird", Away, Player);
    // The player's type listed as a tracked type too, and the zone type twice.
    auto& task = MakeTask<TaskMoveToSomeArea>(
        {{"SubTaskCount", 3}, {"_areaTypes", {Target, Target}}, {"_agentTypes", {Player}}});
    MoveTo(bird, {0, 0, 0});
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 1);
    MoveTo(bird, Away);
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 0);
}

TEST_F(AreaTasksTest, AnAgentInsideBeforeTheTaskStartsCannotTakeTheCountBelowZero)
{
    DistanceCheckAgent& bird = MakeAgent("Bird", {0, 0, 0}, Player);
    // The entry is dealt with before the task exists, so the task hears only the later departure.
    Settle();
    auto& task = MakeTask<TaskMoveToSomeArea>({{"SubTaskCount", 1}, {"_areaTypes", {Target}}});
    MoveTo(bird, Away);
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 0);
    // From a count held at 0 this entry gives 1 and ends the task. From -1 it would only get back
    // to 0.
    MoveTo(bird, {0, 0, 0});
    Settle();
    EXPECT_TRUE(task.IsCompleted);
}

TEST_F(AreaTasksTest, ABroughtObjectLosesItsMarkerUntilItIsTakenOutAgain)
{
    DistanceCheckAgent& crate = MakeAgent("Crate", Away, Crate);
    MakeAgent("Bird", {0, 0, 0}, Player); // the player does not count for a tracked-object task
    // With a target of 2 one crate cannot end the task, so it is still listening when the crate is
    // taken out again.
    auto& task = MakeTask<TaskMoveToSomeArea>({{"SubTaskCount", 2},
                                               {"_checkerObjectType", "DynamicObject"},
                                               {"_areaTypes", {Target}},
                                               {"_agentTypes", {Crate}}});
    EXPECT_TRUE(Marked(task, crate));

    MoveTo(crate, {0, 0, 0});
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 1);
    EXPECT_FALSE(Marked(task, crate));
    MoveTo(crate, Away);
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 0);
    EXPECT_TRUE(Marked(task, crate));
}

TEST_F(AreaTasksTest, RemovingCountsLeavesAndTakesBackReturns)
{
    DistanceCheckAgent& first = MakeAgent("First", {0, 0, 0}, Crate);
    DistanceCheckAgent& second = MakeAgent("Second", {20, 0, 0}, Crate);
    DistanceCheckAgent& outside = MakeAgent("Outside", Away, Crate);
    // Both inner crates are known to be inside before the task starts, so their departures are
    // real ones.
    Settle();
    auto& task =
        MakeTask<TaskRemoveFromArea>({{"SubTaskCount", 2}, {"_areaTypes", {Target}}, {"_agentTypes", {Crate}}});
    EXPECT_EQ(task.HintPoints.size(), 3u);

    MoveTo(first, Away);
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 1);
    EXPECT_FALSE(Marked(task, first));
    MoveTo(first, {0, 0, 0});
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 0);
    EXPECT_TRUE(Marked(task, first));

    // One that was never inside comes in: nothing to take back.
    MoveTo(outside, {0, 0, 0});
    Settle();
    EXPECT_EQ(task.SubTaskCompletedCount, 0);

    // Both leave within one settle, taking the count from 0 to 2. The outside crate is still in A,
    // which does not hold up the end: departures are counted, not empty areas.
    MoveTo(first, Away);
    MoveTo(second, Away);
    Settle();
    EXPECT_TRUE(task.IsCompleted);
}
