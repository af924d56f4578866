#include "support/RuntimeFixture.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactoryInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
class StepCaller final : public Behaviour
{
public:
    void FixedUpdate() override { OnStep(); }
    std::function<void()> OnStep = [] {};
};

// Stands in for the physics world: colliders as points with an id and a layer.
struct PointWorld
{
    struct Point
    {
        Vector3 Position;
        int32_t Id;
        int Layer;
    };
    std::vector<Point> Points;
    std::atomic<int> Delay{0};

    OverlapSphereQuery Query()
    {
        return [this](const OverlapSphereCommand& c, std::span<ColliderHit> hits)
        {
            if (int ms = Delay.load(); ms > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            int found = 0;
            for (const Point& p : Points)
                if (found < static_cast<int>(hits.size()) && (c.layerMask & (1 << p.Layer)) != 0 &&
                    Distance(p.Position, c.center) <= c.radius)
                    hits[static_cast<size_t>(found++)].instanceID = p.Id;
            return found;
        };
    }
};

class OverlapSphereFactoryTest : public TestSupport::RuntimeFixture
{
protected:
    OverlapSphereFactoryTest()
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Systems");
        Manager = go.AddComponent<UltimateJobManager>();
        Factory = go.AddComponent<OverlapSphereFactory>();
        Factory->Construct(*Manager);
        Factory->SetQuery(World.Query());
        Caller = go.AddComponent<StepCaller>();
        Runtime.Behaviours().EndBatch({&go});
    }

    void FrameWithSteps(float seconds, int expectedSteps)
    {
        Frame(seconds);
        ASSERT_EQ(Runtime.Loop().LastFixedStepCount(), expectedSteps);
    }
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

    PointWorld World;
    UltimateJobManager* Manager = nullptr;
    OverlapSphereFactory* Factory = nullptr;
    StepCaller* Caller = nullptr;
};
} // namespace

TEST_F(OverlapSphereFactoryTest, BlocksOfFiveRecordsEndAtTheFirstZeroAndCapAtFive)
{
    for (int i = 0; i < 8; ++i)
        World.Points.push_back({{10.0f + 0.1f * static_cast<float>(i), 0, 0}, 100 + i, 0});
    World.Points.push_back({{0, 0, 0}, 7, 0});
    World.Points.push_back({{0, 0, 1}, 8, 0});
    World.Points.push_back({{0, 1, 0}, 9, 5});
    EXPECT_EQ(Factory->HitsPerOverlap(), 5);
    ScheduledOverlapSphereHandle none = Factory->ScheduleOverlap({-50, 0, 0}, 1.0f, -1);
    ScheduledOverlapSphereHandle two = Factory->ScheduleOverlap({0, 0, 0}, 1.5f, 1 << 0);
    ScheduledOverlapSphereHandle many = Factory->ScheduleOverlap({10, 0, 0}, 5.0f, -1);
    EXPECT_EQ(many.orderIndex, 2);
    EXPECT_EQ(Ids(two), (std::vector<int32_t>{-1})) << "not tested yet";
    FrameWithSteps(0.02f, 1);
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(Ids(none), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Ids(two), (std::vector<int32_t>{7, 8, 0, 0, 0})) << "the layer-5 collider is not asked for";
    EXPECT_EQ(Ids(many), (std::vector<int32_t>{100, 101, 102, 103, 104}));
}

TEST_F(OverlapSphereFactoryTest, AReadBeforeTheBatchCompletedIsFalseEvenInAReusedBuffer)
{
    World.Points.push_back({{0, 0, 0}, 42, 0});
    ScheduledOverlapSphereHandle first = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    FrameWithSteps(0.02f, 1);
    // Four more batches bring the first buffer round again.
    for (int i = 0; i < 4; ++i)
    {
        Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
        FrameWithSteps(0.02f, 1);
    }
    ASSERT_EQ(Factory->WriteIndex(), first.bufferIndex);
    World.Points.clear();
    std::vector<std::vector<int32_t>> reads;
    ScheduledOverlapSphereHandle reused;
    Caller->OnStep = [&]
    {
        if (!reused.isValid)
            reused = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
        reads.push_back(Ids(reused));
    };
    // Both steps come before any frame pass has tested the sphere: the storage still holds id 42.
    FrameWithSteps(0.04f, 2);
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(reused.bufferIndex, first.bufferIndex);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0], (std::vector<int32_t>{-1}));
    EXPECT_EQ(reads[1], (std::vector<int32_t>{-1}));
    EXPECT_EQ(reads[2], (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(OverlapSphereFactoryTest, BatchStillRunningIsHandedToTheManagerAgain)
{
    if (Runtime.Jobs().JobWorkerCount() == 0)
        GTEST_SKIP() << "a batch keeps running past a frame pass only on a worker thread";
    World.Points.push_back({{0, 0, 0}, 5, 0});
    World.Delay = 30;
    ScheduledOverlapSphereHandle first = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    FrameWithSteps(0.005f, 0);
    ScheduledOverlapSphereHandle second = Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    FrameWithSteps(0.005f, 0);
    EXPECT_TRUE(Factory->HasInflight());
    EXPECT_EQ(Factory->WriteIndex(), second.bufferIndex);
    std::vector<int32_t> seen;
    Caller->OnStep = [&] { seen = Ids(first); };
    FrameWithSteps(0.01f, 1);
    EXPECT_EQ(seen, (std::vector<int32_t>{5, 0, 0, 0, 0}));
    EXPECT_EQ(Factory->InflightIndex(), second.bufferIndex);
}

TEST_F(OverlapSphereFactoryTest, EmptyFramesRotateNothingAndBadHandlesReadNothing)
{
    EXPECT_EQ(Factory->WriteIndex(), 1);
    FrameWithSteps(0.02f, 1);
    EXPECT_EQ(Factory->WriteIndex(), 1);
    std::span<const ColliderHit> hits;
    EXPECT_FALSE(Factory->GetHits({}, hits));
    EXPECT_TRUE(hits.empty());
    LogCapture log;
    EXPECT_FALSE(Factory->GetHits(ScheduledOverlapSphereHandle(-1, 0), hits));
    EXPECT_TRUE(log.Contains("[OverlapSphereFactory] GetHits: buffer index -1 is out of range"));
}

TEST_F(OverlapSphereFactoryTest, DisposeWaitsReleasesAndLeavesTheManager)
{
    World.Delay = 20;
    Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1);
    FrameWithSteps(0.005f, 0);
    Factory->Dispose();
    EXPECT_FALSE(Factory->HasInflight());
    EXPECT_EQ(Manager->RegisteredCount(), 0);
    LogCapture log;
    EXPECT_FALSE(Factory->ScheduleOverlap({0, 0, 0}, 1.0f, -1).isValid);
    EXPECT_TRUE(log.Contains("[OverlapSphereFactory] ScheduleOverlap before creation or after disposal ignored"));

    auto* installer = PersistentScene().CreateGameObject("Installers").AddComponent<OverlapSphereFactoryInstaller>();
    installer->_overlapSphereFactory = Factory;
    DiContainer container(Runtime);
    installer->InstallBindings(container);
    EXPECT_EQ(&container.Resolve<OverlapSphereFactory>(), Factory);
}
