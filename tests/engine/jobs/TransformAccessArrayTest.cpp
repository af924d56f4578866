/*
 * Checks how TransformAccessArray carries transform data to jobs and back. Scheduling takes copies
 * of the transforms, the job reads and writes those copies, and completing the array applies the
 * writes to the scene objects. Completing just the job handle ends the work without applying it.
 * Further tests cover changing the array while a job runs, and slots whose transform is null or
 * destroyed.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/jobs/TransformAccessArray.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace Engine;

namespace
{
class TransformAccessArrayTest : public TestSupport::RuntimeFixture
{
protected:
    // The parent is set before the position, so that attaching to it cannot shift the position
    // afterwards.
    Transform& Make(const char* name, const Vector3& position, Transform* parent = nullptr)
    {
        Transform& t = PersistentScene().CreateGameObject(name).GetTransform();
        if (parent != nullptr)
            t.SetParent(parent, false);
        t.SetPosition(position);
        return t;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
};
} // namespace

TEST_F(TransformAccessArrayTest, JobsSeeCopiesTakenAtSchedulingWithWorldAndParentSpaceValues)
{
    Transform& parent = Make("Parent", {10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    parent.SetRotation(AngleAxis(90, Vectors::Up));
    Transform& child = Make("Child", {0, 0, 0}, &parent);
    child.SetLocalPosition({1, 0, 0});
    TransformAccessArray array(4);
    array.Add(&parent);
    array.Add(&child);

    // Holds what the job read, so that the values can be checked on the test thread after the job
    // is done.
    struct Seen
    {
        Vector3 Position, LocalPosition, LossyScale, MatrixOrigin;
        Quaternion Rotation;
    };
    // Sized before scheduling: each call assigns only the element of its own index, and the vector
    // does not reallocate while the job runs.
    std::vector<Seen> seen(2);
    JobHandle handle = array.ScheduleReadOnly(Runtime.Jobs(), 1,
                                              [&seen](int index, const TransformAccess& t)
                                              {
                                                  seen[static_cast<size_t>(index)] = {
                                                      t.GetPosition(), t.GetLocalPosition(), t.GetLossyScale(),
                                                      Vector3(t.LocalToWorldMatrix()[3]), t.GetRotation()};
                                              });
    // Changes after scheduling do not reach the job: it works on the copies.
    child.SetLocalPosition({5, 5, 5});
    Runtime.Jobs().ScheduleBatchedJobs();
    handle.Complete();

    ExpectNear(seen[0].Position, {10, 0, 0});
    ExpectNear(seen[0].LossyScale, {2, 2, 2});
    ExpectNear(seen[1].LocalPosition, {1, 0, 0});
    // One unit along the parent's +X, turned 90 degrees about Y and scaled by 2: two units along -Z.
    ExpectNear(seen[1].Position, {10, 0, -2});
    // Element 3 of the matrix is its translation, so it must agree with the position above.
    ExpectNear(seen[1].MatrixOrigin, {10, 0, -2});
    // The child has no rotation of its own, so its world rotation is that of the parent.
    EXPECT_NEAR(Angle(seen[1].Rotation, AngleAxis(90, Vectors::Up)), 0.0f, 1e-3f);
}

TEST_F(TransformAccessArrayTest, WritesReachTheTransformsOnlyWhenTheJobIsCompleted)
{
    Transform& a = Make("A", {0, 0, 0});
    Transform& b = Make("B", {0, 0, 0});
    TransformAccessArray array(2);
    array.Add(&a);
    array.Add(&b);
    JobHandle handle = array.Schedule(Runtime.Jobs(), 1,
                                      [](int index, TransformAccess& t)
                                      {
                                          if (index == 0)
                                              t.SetPosition({1, 2, 3});
                                          else
                                              t.SetLocalScale({4, 4, 4});
                                      });
    Runtime.Jobs().ScheduleBatchedJobs();
    handle.Complete();
    // The job has run, but nothing is written back before the owner completes it on the main thread.
    ExpectNear(a.GetPosition(), {0, 0, 0});
    // Applies the writes. The job set only the position of a and only the scale of b, so the
    // position of b must still be zero afterwards.
    array.Complete();
    ExpectNear(a.GetPosition(), {1, 2, 3});
    ExpectNear(b.GetLocalScale(), {4, 4, 4});
    ExpectNear(b.GetPosition(), {0, 0, 0});
}

TEST_F(TransformAccessArrayTest, ChangingTheArrayCompletesTheRunningJobFirst)
{
    Transform& a = Make("A", {0, 0, 0});
    // Created for one transform, so the second Add below goes beyond the requested capacity.
    TransformAccessArray array(1);
    array.Add(&a);
    std::atomic<bool> finished{false};
    // The sleep keeps the job busy while the test thread reaches the next Add. The returned handle
    // is dropped because the array itself has to wait for the job.
    array.Schedule(Runtime.Jobs(), 1,
                   [&finished](int, TransformAccess& t)
                   {
                       std::this_thread::sleep_for(std::chrono::milliseconds(30));
                       t.SetPosition({7, 0, 0});
                       finished = true;
                   });
    Runtime.Jobs().ScheduleBatchedJobs();
    // Adding may move the copies the job works on: it waits, and applies the job's writes.
    array.Add(&Make("B", {0, 0, 0}));
    EXPECT_TRUE(finished.load());
    ExpectNear(a.GetPosition(), {7, 0, 0});
    EXPECT_EQ(array.Length(), 2);
}

TEST_F(TransformAccessArrayTest, SwapBackRemovalAndDestroyedTransforms)
{
    Transform& a = Make("A", {1, 0, 0});
    Transform& b = Make("B", {2, 0, 0});
    Transform& c = Make("C", {3, 0, 0});
    TransformAccessArray array(1);
    array.Add(&a);
    array.Add(&b);
    array.Add(&c);
    // A null transform takes up a slot too, so the length is now 4. Removing slot 0 then moves
    // that null forward, leaving null, b, c.
    array.Add(nullptr);
    array.RemoveAtSwapBack(0);
    EXPECT_EQ(array.Length(), 3);
    EXPECT_EQ(array.Get(0), nullptr) << "the empty last slot moved into slot 0";
    EXPECT_EQ(array.Get(1), &b);
    {
        LogCapture log;
        // Index 3 equals the length and is one past the last slot: the call is logged and removes
        // nothing.
        array.RemoveAtSwapBack(3);
        EXPECT_TRUE(log.Contains("[TransformAccessArray] RemoveAtSwapBack(3)"));
        EXPECT_EQ(array.Length(), 3);
    }

    // A frame passes between Destroy and Run. The slot of c stays in the array, but must then be
    // invalid and return null.
    Object::Destroy(&c.GetGameObject());
    Frame();
    std::vector<bool> valid;
    // The callback appends to a plain vector and the results are checked right after the call, so
    // the test relies on Run visiting the slots one at a time in index order and having applied
    // the writes when it returns.
    array.Run(
        [&valid](int, TransformAccess& t)
        {
            valid.push_back(t.IsValid());
            // Called for the null and destroyed slots as well, without asking IsValid() first;
            // only b has a live transform to receive it.
            t.SetPosition({9, 9, 9});
        });
    EXPECT_EQ(valid, (std::vector<bool>{false, true, false}));
    ExpectNear(b.GetPosition(), {9, 9, 9});
    EXPECT_EQ(array.Get(2), nullptr);

    array.Dispose();
    EXPECT_FALSE(array.IsCreated());
    LogCapture log;
    // After Dispose the array is no longer created, so Add logs a message, although b itself is
    // still alive.
    array.Add(&b);
    EXPECT_TRUE(log.Contains("[TransformAccessArray] Add on an array that is not created"));
}
