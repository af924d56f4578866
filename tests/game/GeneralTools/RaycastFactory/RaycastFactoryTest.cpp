/*
 * Tests the batched raycast factory against one wall in a small physics scene. Rays are queued
 * into a write buffer and named by a handle of buffer index and order index. The frame pass, which
 * comes after that frame's physics steps, sends the buffer out as a job batch, and the next step
 * waits for it, after which the handle reads its record. The tests steer this through frame
 * lengths: 0.02 s runs one step, while 0.005 s runs none and a following 0.015 s completes one. So
 * a 0.005 s frame casts what was queued, and the 0.015 s frame makes it readable.
 */
#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "GeneralTools/RaycastFactory/RaycastFactoryInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
// Slows each ray down before the physics test, so a batch can still be running at the next frame pass.
RaycastQuery SlowedRays(const PhysicsSystem& physics, int milliseconds, std::atomic<int>& rays)
{
    // The counter is captured by reference, so it must outlive the batches that use this query;
    // the physics query and the delay are held by value.
    return [query = PhysicsRaycastQuery(&physics), milliseconds, &rays](const RaycastCommand& c, RaycastHit& hit)
    {
        // Counted before the sleep, on whichever thread runs the ray, which is why the counter is
        // atomic.
        ++rays;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        query(c, hit);
    };
}

class RaycastFactoryTest : public TestSupport::BatchedQueryFactoryFixture<RaycastFactory>
{
protected:
    RaycastFactoryTest()
    {
        // A wall on layer 3 whose near face is the plane z = 5.
        GameObject& wall = PersistentScene().CreateGameObject("Wall");
        wall.SetLayer(3);
        wall.GetTransform().SetPosition({0, 0, 5.5f});
        Wall = wall.AddComponent<BoxCollider>();
        // A depth of 1 around z = 5.5 gives the near face at 5.5 - 0.5 = 5. Width and height of 10
        // around the origin cover -5 to 5, so rays at y = 1 with x from -4 to 4 can meet the wall.
        Wall->SetSize({10, 10, 1});
        CreateSystems();
    }

    // The ray starts at z = 0, five units from the wall, so a distance of 10 reaches it while 2 or
    // 1 falls short. The mask holds only the bit for layer 3, so moving the wall to another layer
    // turns the hit into a miss.
    ScheduledRaycastHandle RayAtWall(float distance = 10.0f)
    {
        return Factory->ScheduleRay({0, 1, 0}, {0, 0, 1}, distance, 1 << 3, false);
    }

    BoxCollider* Wall = nullptr;
    std::atomic<int> Rays{0};
};
} // namespace

TEST_F(RaycastFactoryTest, DefaultHandleAndBadBufferIndexReadNothing)
{
    RaycastHit hit;
    // A stale distance shows that a failed read also clears the record, so callers do not keep an
    // old hit.
    hit.distance = 3.0f;
    EXPECT_FALSE(Factory->TryGetHit({}, hit));
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.distance, 0.0f);
    LogCapture log;
    ScheduledRaycastHandle bad(7, 0);
    EXPECT_FALSE(Factory->TryGetHit(bad, hit));
    EXPECT_TRUE(log.Contains("[RaycastFactory] TryGetHit: buffer index 7 is out of range"));
}

TEST_F(RaycastFactoryTest, RaysQueuedInAStepAreReadInTheFirstStepAfterTheNextFramePass)
{
    ScheduledRaycastHandle near, far, missLayer;
    std::vector<bool> reads;
    RaycastHit hit;
    Caller->OnStep = [&]
    {
        // The read has to come before the next lines replace the handle, otherwise each step would
        // ask for a ray it has only just queued.
        reads.push_back(Factory->TryGetHit(near, hit));
        near = RayAtWall(10.0f);
        far = RayAtWall(2.0f);
        missLayer = Factory->ScheduleRay({0, 1, 0}, {0, 0, 1}, 10.0f, 1 << 4, false);
    };
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(near.bufferIndex, far.bufferIndex);
    EXPECT_EQ(near.orderIndex, 0);
    EXPECT_EQ(far.orderIndex, 1);

    // Two steps: the first reads last frame's batch; the second reads a ray no frame pass has cast yet.
    FrameWithSteps(0.04f, 2);
    // The first false is the default handle in frame one. Frame two's first step reads the batch
    // sent after frame one and gets true, then queues anew, so its second step asks for a ray
    // still in the write buffer and gets false.
    EXPECT_EQ(reads, (std::vector<bool>{false, true, false})) << "a read before the batch completed is false";

    Caller->OnStep = [] {};
    FrameWithSteps(0.005f, 0);
    FrameWithSteps(0.015f, 1);
    ASSERT_TRUE(Factory->TryGetHit(near, hit));
    EXPECT_EQ(hit.collider.Get(), Wall);
    EXPECT_NEAR(hit.point.z, 5.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    ASSERT_TRUE(Factory->TryGetHit(far, hit));
    EXPECT_FALSE(hit.collider) << "too short: a miss is a record without a collider";
    ASSERT_TRUE(Factory->TryGetHit(missLayer, hit));
    EXPECT_FALSE(hit.collider);
}

TEST_F(RaycastFactoryTest, FramePassWithoutRaysSchedulesNothing)
{
    Factory->SetQuery(SlowedRays(Physics, 0, Rays));
    FrameWithSteps(0.02f, 1);
    // With an empty write buffer the pass does not move on to the next buffer, so idle frames use
    // up no results that are still readable.
    EXPECT_EQ(Factory->WriteIndex(), 0);
    EXPECT_FALSE(Factory->HasInflight());
    EXPECT_EQ(Rays.load(), 0);
}

TEST_F(RaycastFactoryTest, BatchesSeeObjectsMovedOnTheMainThreadSinceTheLastStep)
{
    // The near face is now at 2.5 - 0.5 = 2. No step runs between this move and the cast, so a
    // batch using the position from an earlier step would miss here or report the old 5.
    Wall->GetTransform().SetPosition({0, 0, 2.5f});
    ScheduledRaycastHandle ray = RayAtWall();
    FrameWithSteps(0.005f, 0);
    FrameWithSteps(0.015f, 1);
    RaycastHit hit;
    ASSERT_TRUE(Factory->TryGetHit(ray, hit));
    ASSERT_TRUE(hit.collider);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
}

TEST_F(RaycastFactoryTest, BatchesSeeLayersChangedOnTheMainThreadSinceTheLastStep)
{
    // A step has compared every collider's layer; then the wall leaves layer 3 before a batch that has no
    // step before it, and after the next step comes back before another such batch.
    FrameWithSteps(0.02f, 1);
    Wall->GetGameObject().SetLayer(4);
    ScheduledRaycastHandle moved = RayAtWall();
    ScheduledRaycastHandle onNewLayer = Factory->ScheduleRay({0, 1, 0}, {0, 0, 1}, 10.0f, 1 << 4, false);
    // No step runs in this frame, so the layer change has to reach the physics scene through the
    // frame pass itself.
    FrameWithSteps(0.005f, 0);
    FrameWithSteps(0.015f, 1);
    Wall->GetGameObject().SetLayer(3);
    ScheduledRaycastHandle back = RayAtWall();
    FrameWithSteps(0.005f, 0);
    FrameWithSteps(0.015f, 1);
    RaycastHit hit;
    ASSERT_TRUE(Factory->TryGetHit(moved, hit));
    EXPECT_FALSE(hit.collider) << "the wall is no longer on layer 3";
    ASSERT_TRUE(Factory->TryGetHit(onNewLayer, hit));
    EXPECT_TRUE(hit.collider);
    ASSERT_TRUE(Factory->TryGetHit(back, hit));
    EXPECT_TRUE(hit.collider) << "the wall is on layer 3 again";
}

TEST_F(RaycastFactoryTest, EveryRayOfALargeBatchGetsItsOwnRecord)
{
    // Enough rays that the batch is split into shares for several jobs.
    struct Ray
    {
        ScheduledRaycastHandle handle;
        float x = 0.0f;
        bool reaches = false;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i)
    {
        // x cycles through -4 to 4 and the distance through 1.5 to 7.5. Only remainders 4, 5 and 6
        // of i % 7 reach the wall (5.5, 6.5, 7.5). Neighbouring rays thus differ in x, and a
        // record stored in the wrong slot shows up in the hit point or the hit state.
        const float x = static_cast<float>(i % 9) - 4.0f;
        const float distance = 1.5f + static_cast<float>(i % 7); // the wall is 5 m away
        rays.push_back({Factory->ScheduleRay({x, 1, 0}, {0, 0, 1}, distance, 1 << 3, false), x, distance > 5.0f});
    }
    FrameWithSteps(0.005f, 0);
    FrameWithSteps(0.015f, 1);
    int wrong = 0;
    for (const Ray& ray : rays)
    {
        RaycastHit hit;
        const bool read = Factory->TryGetHit(ray.handle, hit);
        const bool right =
            ray.reaches ? hit.collider.Get() == Wall && std::fabs(hit.point.x - ray.x) < 1e-5f : !hit.collider;
        wrong += read && right ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
}

// Rays queued in one call sit after those queued one by one, and read in place the records TryGetHit reads.
TEST_F(RaycastFactoryTest, RaysQueuedTogetherReadTheirRecordsTogether)
{
    EXPECT_FALSE(Factory->ScheduleRays({}).isValid);
    const ScheduledRaycastHandle single = RayAtWall();
    std::vector<RaycastCommand> commands;
    for (int i = 0; i < 300; ++i)
        commands.push_back(
            {{static_cast<float>(i % 9) - 4.0f, 1, 0}, {0, 0, 1}, 1.5f + static_cast<float>(i % 7), 1 << 3, false});
    const ScheduledRaycastHandle first = Factory->ScheduleRays(commands);
    ASSERT_TRUE(first.isValid);
    EXPECT_EQ(first.bufferIndex, single.bufferIndex);
    // The single ray has order index 0, so the group takes 1 to 300 and the buffer holds 301 rays.
    EXPECT_EQ(first.orderIndex, single.orderIndex + 1);
    EXPECT_TRUE(Factory->TryGetHits(first, 300).empty()) << "not cast yet";

    FrameWithSteps(0.005f, 0);
    FrameWithSteps(0.015f, 1);
    const std::span<const RaycastHit> hits = Factory->TryGetHits(first, 300);
    ASSERT_EQ(hits.size(), 300u);
    int wrong = 0;
    for (int i = 0; i < 300; ++i)
    {
        RaycastHit hit;
        const bool reaches = commands[static_cast<size_t>(i)].distance > 5.0f;
        // A later ray of a group has no handle of its own; adding its offset to the first order
        // index names it.
        const bool read = Factory->TryGetHit({first.bufferIndex, first.orderIndex + i}, hit);
        const RaycastHit& together = hits[static_cast<size_t>(i)];
        wrong += read && together.collider == hit.collider && together.distance == hit.distance &&
                         (reaches ? together.collider.Get() == Wall : !together.collider)
                     ? 0
                     : 1;
    }
    EXPECT_EQ(wrong, 0);
    // Starting at index 0, 301 records end exactly at the last ray. The same count from index 1
    // would need index 301, and the whole request is refused rather than shortened.
    EXPECT_EQ(Factory->TryGetHits(single, 301).size(), 301u);
    EXPECT_TRUE(Factory->TryGetHits(first, 301).empty()) << "past the buffer's last ray";
    EXPECT_TRUE(Factory->TryGetHits({}, 1).empty());
}

TEST_F(RaycastFactoryTest, BatchStillRunningAtAFramePassIsWaitedForInTheNextStep)
{
    if (Runtime.Jobs().JobWorkerCount() == 0)
        GTEST_SKIP() << "a batch keeps running past a frame pass only on a worker thread";
    // At 80 ms a ray, the batch outlasts the next short frame, which does no waiting of its own.
    Factory->SetQuery(SlowedRays(Physics, 80, Rays));
    ScheduledRaycastHandle first = RayAtWall();
    FrameWithSteps(0.005f, 0);
    ASSERT_TRUE(Factory->HasInflight());
    ScheduledRaycastHandle second = RayAtWall();
    FrameWithSteps(0.005f, 0);
    // Nothing new went out, and the running batch was handed to the job manager again.
    EXPECT_EQ(second.bufferIndex, Factory->WriteIndex());
    EXPECT_EQ(Manager->Handles().Length(), 1);
    RaycastHit hit;
    std::vector<bool> reads;
    Caller->OnStep = [&] { reads.push_back(Factory->TryGetHit(first, hit) && hit.collider); };
    // The three frames add up to 0.005 + 0.005 + 0.01 = 0.02 s, so a step is due. It waits for the
    // slow batch before the caller reads, which leaves the pass free to send the second buffer.
    FrameWithSteps(0.01f, 1);
    EXPECT_EQ(reads, (std::vector<bool>{true}));
    EXPECT_EQ(Factory->InflightIndex(), second.bufferIndex) << "the waiting rays went out with this frame pass";
}

TEST_F(RaycastFactoryTest, ResultsStayReadableUntilTheirBufferComesRoundAgain)
{
    ScheduledRaycastHandle kept = RayAtWall();
    // A second ray makes order index 1 valid in this buffer for now, so the later check on that
    // index proves the count is renewed when the buffer is reused.
    RayAtWall();
    FrameWithSteps(0.02f, 1);
    // Each round sends one more batch and moves the write index on by one. The kept buffer
    // survives three of them, and the fourth brings the index back to it, so the ring has five
    // buffers.
    for (int batch = 1; batch <= 3; ++batch)
    {
        RayAtWall();
        FrameWithSteps(0.02f, 1);
        RaycastHit hit;
        EXPECT_TRUE(Factory->TryGetHit(kept, hit) && hit.collider) << batch;
    }
    // The fourth later batch makes the kept ray's buffer the write buffer again.
    RayAtWall();
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(Factory->WriteIndex(), kept.bufferIndex);
    RaycastHit hit;
    EXPECT_FALSE(Factory->TryGetHit(kept, hit));
    // At distance 1 this ray misses, unlike the kept one, so the record found through the old
    // handle reveals which ray it belongs to. Handles carry no generation, so a handle held too
    // long reads a newer ray.
    ScheduledRaycastHandle newer = RayAtWall(1.0f);
    FrameWithSteps(0.02f, 1);
    FrameWithSteps(0.02f, 1); // its step waits for the newer batch
    ScheduledRaycastHandle beyond(kept.bufferIndex, 1);
    EXPECT_FALSE(Factory->TryGetHit(beyond, hit)) << "the buffer holds one ray now";
    ASSERT_TRUE(Factory->TryGetHit(kept, hit)) << "the same slot reads the newer ray";
    EXPECT_EQ(newer.orderIndex, kept.orderIndex);
    EXPECT_FALSE(hit.collider);
}

TEST_F(RaycastFactoryTest, TinyCapacityGrowsAndDisposeWaitsAndLeavesTheManager)
{
    Runtime.Behaviours().BeginBatch();
    GameObject& go = PersistentScene().CreateGameObject("Second");
    auto* small = go.AddComponent<RaycastFactory>();
    // Starting from zero, the buffer has to grow while rays are being queued, and order indices
    // must still run from 0 to 19 without a gap.
    small->initialCapacity = 0;
    small->Construct(*Manager);
    small->SetQuery(SlowedRays(Physics, 2, Rays));
    Runtime.Behaviours().EndBatch({&go});
    std::vector<ScheduledRaycastHandle> handles;
    for (int i = 0; i < 20; ++i)
        handles.push_back(small->ScheduleRay({0, 0, 0}, {0, 0, 1}, 10.0f, -1, false));
    EXPECT_EQ(handles.back().orderIndex, 19);
    FrameWithSteps(0.005f, 0);
    // Two factories are registered here, the fixture's and this one, so the count of 1 after
    // Dispose shows that only this one left.
    ASSERT_EQ(Manager->RegisteredCount(), 2);
    small->Dispose();
    EXPECT_EQ(Rays.load(), 20) << "the batch in flight was waited for";
    EXPECT_EQ(Manager->RegisteredCount(), 1);
    RaycastHit hit;
    EXPECT_FALSE(small->TryGetHit(handles[0], hit));
    // A repeated Dispose must be harmless, since the first call has already left the manager.
    small->Dispose();
}

TEST_F(RaycastFactoryTest, InstallerBindsTheSceneFactory)
{
    auto* installer = PersistentScene().CreateGameObject("Installers").AddComponent<RaycastFactoryInstaller>();
    DiContainer container(Runtime);
    {
        LogCapture log;
        // A missing factory is reported in the log, naming the installer's object, and the
        // container stays usable for the second attempt below.
        installer->InstallBindings(container);
        EXPECT_TRUE(log.Contains("[RaycastFactoryInstaller] No RaycastFactory is set on 'Installers'"));
    }
    installer->_raycastFactory = Factory;
    installer->InstallBindings(container);
    // Comparing addresses shows that the container hands out the scene's component and not a new
    // instance.
    EXPECT_EQ(&container.Resolve<RaycastFactory>(), Factory);
}
