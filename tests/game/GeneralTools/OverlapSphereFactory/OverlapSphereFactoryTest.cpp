/*
 * Checks overlap-sphere queries that are collected into a batch, tested by jobs and read back
 * through handles. Scheduling writes into the current buffer; the frame pass sends that buffer off
 * and moves on to the next, and a later physics step completes the batch and makes its results
 * readable. Each sphere owns a block of five hit records, filled from the front and zero after the
 * last hit. The buffers are reused in a ring, so a handle is good for a limited time.
 */
#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactoryInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
// Slows each sphere down before the physics test, so a batch can still be running at the next frame pass.
OverlapSphereQuery Slowed(const PhysicsSystem& physics, int milliseconds)
{
    // The inner query is built once and captured by value, but it holds a pointer to the physics
    // system, which has to outlive each batch that uses it. The delay applies per sphere.
    return [query = PhysicsOverlapSphereQuery(&physics), milliseconds](const OverlapSphereCommand& c,
                                                                       std::span<ColliderHit> hits)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return query(c, hits);
    };
}

class OverlapSphereFactoryTest : public TestSupport::BatchedQueryFactoryFixture<OverlapSphereFactory>
{
protected:
    OverlapSphereFactoryTest() { CreateSystems(); }

    // A refused read becomes {-1}, which keeps it apart from a batch that completed without hits,
    // where the list is five zeros.
    std::vector<int32_t> Ids(const ScheduledOverlapSphereHandle& handle)
    {
        std::span<const ColliderHit> hits;
        if (!Factory->GetHits(handle, hits))
            return {-1};
        std::vector<int32_t> ids;
        for (const ColliderHit& h : hits)
            ids.push_back(h.instanceID);
        return ids;
    }

    // A small sphere collider at `position`; returns its id as the factory reports it.
    int32_t Point(const Vector3& position, int layer = 0)
    {
        GameObject& go = PersistentScene().CreateGameObject("Point");
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto* sphere = go.AddComponent<SphereCollider>();
        sphere->SetRadius(0.05f);
        return sphere->GetInstanceID();
    }
};
} // namespace

TEST_F(OverlapSphereFactoryTest, BlocksOfFiveRecordsEndAtTheFirstZeroAndCapAtFive)
{
    std::vector<int32_t> crowd;
    // Eight colliders from x = 10 to 11.4, all inside the sphere of radius 5 at x = 10, for a
    // block that has room for five.
    for (int i = 0; i < 8; ++i)
        crowd.push_back(Point({10.0f + 0.2f * static_cast<float>(i), 0, 0}));
    const int32_t a = Point({0, 0, 0});
    const int32_t b = Point({0, 0, 1});
    // Within the radius of 1.5 like a and b, but on layer 5, so only the mask 1 << 0 keeps it out.
    Point({0, 1, 0}, 5);
    EXPECT_EQ(Factory->HitsPerOverlap(), 5);
    ScheduledOverlapSphereHandle none = Factory->ScheduleOverlap({-50, 0, 0}, 1.0f, -1);
    ScheduledOverlapSphereHandle two = Factory->ScheduleOverlap({0, 0, 0}, 1.5f, 1 << 0);
    ScheduledOverlapSphereHandle many = Factory->ScheduleOverlap({10, 0, 0}, 5.0f, -1);
    EXPECT_EQ(many.orderIndex, 2);
    EXPECT_EQ(Ids(two), (std::vector<int32_t>{-1})) << "not tested yet";
    // Steps run ahead of the frame pass. The first frame therefore ends with the batch being sent
    // off, and the step of the second frame completes it.
    FrameWithSteps(0.02f, 1);
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(Ids(none), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Ids(two), (std::vector<int32_t>{a, b, 0, 0, 0})) << "the layer-5 collider is not asked for";
    EXPECT_EQ(Ids(many), (std::vector<int32_t>(crowd.begin(), crowd.begin() + 5))) << "the first five registered";
}

TEST_F(OverlapSphereFactoryTest, AReadBeforeTheBatchCompletedIsFalseEvenInAReusedBuffer)
{
    const int32_t id = Point({0, 0, 0});
    ScheduledOverlapSphereHandle first = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    FrameWithSteps(0.02f, 1);
    // Four more batches bring the first buffer round again.
    for (int i = 0; i < 4; ++i)
    {
        // Scheduling in each round is needed, because a frame without queries does not rotate the
        // buffers. The first batch and these four make five rotations, a full ring.
        Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
        FrameWithSteps(0.02f, 1);
        if (i == 0)
        {
            EXPECT_EQ(Ids(first), (std::vector<int32_t>{id, 0, 0, 0, 0}));
        }
    }
    ASSERT_EQ(Factory->WriteIndex(), first.bufferIndex);
    // The old handle points into the buffer that is being filled again, so it is refused although
    // its records are still in storage.
    ASSERT_EQ(Ids(first), (std::vector<int32_t>{-1}));
    // Moved away on the main thread: the next batch must see it gone.
    PersistentScene().FindObjectsOfType<SphereCollider>().front()->GetTransform().SetPosition({50, 0, 0});
    std::vector<std::vector<int32_t>> reads;
    ScheduledOverlapSphereHandle reused;
    // Schedules once, in the first step, since a default handle is not valid. It then reads in
    // each of the three steps.
    Caller->OnStep = [&]
    {
        if (!reused.isValid)
            reused = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
        reads.push_back(Ids(reused));
    };
    // Both steps come before any frame pass has tested the sphere: the storage still holds `id`.
    FrameWithSteps(0.04f, 2);
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(reused.bufferIndex, first.bufferIndex);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0], (std::vector<int32_t>{-1}));
    EXPECT_EQ(reads[1], (std::vector<int32_t>{-1}));
    // The third step follows the frame pass that tested the sphere. The zeros show that the old id
    // was overwritten and that the collider's move was seen.
    EXPECT_EQ(reads[2], (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(OverlapSphereFactoryTest, BatchStillRunningIsHandedToTheManagerAgain)
{
    if (Runtime.Jobs().JobWorkerCount() == 0)
        GTEST_SKIP() << "a batch keeps running past a frame pass only on a worker thread";
    const int32_t id = Point({0, 0, 0});
    Factory->SetQuery(Slowed(Physics, 80));
    ScheduledOverlapSphereHandle first = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    // No physics step in this frame, so nothing completes the batch that the frame pass sends off.
    FrameWithSteps(0.005f, 0);
    ScheduledOverlapSphereHandle second = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    // The 80 ms query is still running at this frame pass. The second batch must wait in its
    // buffer, so the write index stays on it.
    FrameWithSteps(0.005f, 0);
    EXPECT_TRUE(Factory->HasInflight());
    EXPECT_EQ(Factory->WriteIndex(), second.bufferIndex);
    std::vector<int32_t> seen;
    Caller->OnStep = [&] { seen = Ids(first); };
    // The step waits for the first batch and makes it readable; the frame pass after it finds the
    // way free and sends the second batch off.
    FrameWithSteps(0.01f, 1);
    EXPECT_EQ(seen, (std::vector<int32_t>{id, 0, 0, 0, 0}));
    EXPECT_EQ(Factory->InflightIndex(), second.bufferIndex);
}

TEST_F(OverlapSphereFactoryTest, EmptyFramesRotateNothingAndBadHandlesReadNothing)
{
    EXPECT_EQ(Factory->WriteIndex(), 1);
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(Factory->WriteIndex(), 1);
    std::span<const ColliderHit> hits;
    // A default handle reads as false and leaves the span empty.
    EXPECT_FALSE(Factory->GetHits({}, hits));
    EXPECT_TRUE(hits.empty());
    LogCapture log;
    EXPECT_FALSE(Factory->GetHits(ScheduledOverlapSphereHandle(-1, 0), hits));
    EXPECT_TRUE(log.Contains("[OverlapSphereFactory] GetHits: buffer index -1 is out of range"));
}

TEST_F(OverlapSphereFactoryTest, DisposeWaitsReleasesAndLeavesTheManager)
{
    Factory->SetQuery(Slowed(Physics, 20));
    Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    FrameWithSteps(0.005f, 0);
    // The batch is still in work here. Dispose has to wait for it, because the job writes into
    // buffers that are about to be released.
    Factory->Dispose();
    EXPECT_FALSE(Factory->HasInflight());
    EXPECT_EQ(Manager->RegisteredCount(), 0);
    LogCapture log;
    EXPECT_FALSE(Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1).isValid);
    EXPECT_TRUE(log.Contains("[OverlapSphereFactory] ScheduleOverlap before creation or after disposal ignored"));

    // The installer binds the instance it was given, so the container must hand out this same
    // factory and not create another.
    auto* installer = PersistentScene().CreateGameObject("Installers").AddComponent<OverlapSphereFactoryInstaller>();
    installer->_overlapSphereFactory = Factory;
    DiContainer container(Runtime);
    installer->InstallBindings(container);
    EXPECT_EQ(&container.Resolve<OverlapSphereFactory>(), Factory);
}
