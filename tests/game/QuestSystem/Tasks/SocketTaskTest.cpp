/*
 * Plays a socket task against a working paw, key and lock: the key is really grabbed, carried and
 * dropped, and the task has to notice through the sockets. Build adds the task to the socket
 * scene, starts it and records the count at every completed or reverted subtask. Frames must run
 * after each grab or drop before anything is checked, because attaching and detaching take some
 * frames.
 */
#include "game/Sockets/Sockets/SocketWorld.h"

#include "QuestSystem/Tasks/TaskSocketable.h"

#include "engine/serialization/JsonArchive.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// The real paw, key and lock, with a socket task watching them.
class SocketTaskTest : public TestSupport::SocketWorld
{
protected:
    // Null until Build has run.
    TaskSocketable* Task = nullptr;
    // The count after each change, in order, so {1, 0, 1} means put in, taken out and put in
    // again. It shows steps that the final count alone would hide.
    std::vector<int> Counts;
    // Holds the subscriptions, which end when these connections are destroyed.
    std::vector<ScopedConnection> Watches;

    // The task's JSON starts with a comma because it is appended to the object list of the base
    // scene. The listeners are added after the start, so Counts holds just what changes from then
    // on.
    void Build(const std::string& mode, int subTasks, const std::string& keyExtras = "")
    {
        SocketWorld::Build("Socket", keyExtras, "",
                           R"(,
            {"id": 30, "name": "Task", "components": [{"type": "TaskSocketable", "_taskType": ")" +
                               mode + R"(", "SubTaskCount": )" + std::to_string(subTasks) +
                               R"(, "_socketTypes": ["Default"], "_socketableTypes": ["CageKey"]}]})");
        Task = PersistentScene().FindObjectsOfType<TaskSocketable>(true).front();
        Task->Init();
        Task->ActionTaskStart(false);
        auto note = [this](QuestTask& t) { Counts.push_back(t.SubTaskCompletedCount); };
        Watches.push_back(Task->OnSubTaskCompleted.Subscribe(note));
        Watches.push_back(Task->OnSubTaskReverted.Subscribe(note));
    }

    bool Marked(const Component& c) const
    {
        for (const HintPoint& hint : Task->HintPoints)
            if (hint.Point.Get() == &c.GetTransform())
                return true;
        return false;
    }

    // Leaves the key in the lock: 3 frames for the grab to take hold, then 12 after the drop for
    // the lock to take the key. Tests confirm the result with Lock->Holds.
    void CarryInAndRelease()
    {
        Grabber->Grab(*KeyGrip, HandType::Right);
        Frames(3);
        Grabber->Drop(true, true);
        Frames(12);
    }
};
} // namespace

TEST_F(SocketTaskTest, MarkersFollowThePawAndAKeyInTheLockCountsAndTakingItOutTakesItBack)
{
    // With two subtasks a single key in the lock does not complete the task, so it is still
    // listening when the key is pulled out.
    Build("Attach", 2);
    EXPECT_TRUE(Marked(*KeySocketable));
    EXPECT_FALSE(Marked(*Lock)) << "the locks are marked only while the paw holds a key";

    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    EXPECT_TRUE(Task->IsShowingSocketHint());
    EXPECT_TRUE(Marked(*Lock));
    EXPECT_FALSE(Marked(*KeySocketable));
    Grabber->Drop(true, true);
    Frames(12);
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_EQ(Counts, std::vector<int>{1});
    EXPECT_FALSE(Task->IsShowingSocketHint()) << "the paw let go of the key";
    EXPECT_FALSE(Marked(*KeySocketable)) << "a key in its lock is no longer marked";

    // Pulled out again: the count goes back and the key and its lock are to be marked again.
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    ASSERT_FALSE(Lock->IsAttached());
    EXPECT_EQ(Counts, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Marked(*Lock)) << "held again: the freed lock is marked";
    Grabber->Drop(true, true);
    Frames(12);
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_EQ(Counts, (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(Task->IsCompleted);
}

TEST_F(SocketTaskTest, AKeyInItsLockBeforeTheTaskStartedNeverTakesTheCountBelowZero)
{
    Build("Attach", 1);
    // Put in before the task watches: the task hears nothing of it.
    Task->DeactivateTask();
    CarryInAndRelease();
    // Active again, but the attach happened in between, so the count is 0 although the lock holds
    // the key.
    Task->ActivateTask();
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    // Taking the key out would normally subtract one, which would give -1 here. Counts stays
    // empty, so no revert is even announced.
    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    ASSERT_FALSE(Lock->IsAttached());
    EXPECT_TRUE(Counts.empty()) << "nothing to take back";
    EXPECT_EQ(Task->SubTaskCompletedCount, 0);
    // The same key now counts normally, 0 to 1, and completes the task of one.
    Grabber->Drop(true, true);
    Frames(12);
    EXPECT_EQ(Task->SubTaskCompletedCount, 1);
    EXPECT_TRUE(Task->IsCompleted);
}

TEST_F(SocketTaskTest, DetachModeCountsTakingOutAndTakesItBackWhenPutBack)
{
    Build("Attach", 1);
    // Silences the Attach task from Build, so that the key is put in without completing it.
    Task->DeactivateTask();
    CarryInAndRelease();
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    // A second task, in Detach mode, starts with the key in its lock.
    GameObject& object = PersistentScene().CreateGameObject("DetachTask");
    auto* detach = object.AddComponent<TaskSocketable>();
    nlohmann::json fields = {
        {"_taskType", "Detach"}, {"SubTaskCount", 2}, {"_socketTypes", {"Default"}}, {"_socketableTypes", {"CageKey"}}};
    SerializationContext context;
    context.Assets = &Runtime.Assets();
    JsonArchive archive(Archive::Mode::Read, fields, context);
    detach->Serialize(archive);
    detach->Init();
    // Started with the key already in the lock, so the key is marked at once as something to take
    // out.
    detach->ActionTaskStart(false);
    ASSERT_EQ(detach->HintPoints.size(), 1u);

    Grabber->Grab(*KeyGrip, HandType::Right);
    Frames(3);
    EXPECT_EQ(detach->SubTaskCompletedCount, 1);
    EXPECT_TRUE(detach->HintPoints.empty()) << "the taken-out key loses its marker";
    // Putting the key back undoes the count, 1 to 0. The goal of two subtasks keeps the task open
    // so that this can happen.
    Grabber->Drop(true, true);
    Frames(12);
    ASSERT_TRUE(Lock->Holds(*KeySocketable));
    EXPECT_EQ(detach->SubTaskCompletedCount, 0);
    EXPECT_EQ(detach->HintPoints.size(), 1u) << "put back: to be taken out again";
}
