// The batcher's frame loop against the real renderer (headless Mesa): still elements merge into their
// group's mesh after their wait and draw the same pixels; a moved element leaves and rejoins; the
// registration queue, empty rebuilds, bounds and counters hold up at their edges.
#include "game/Plugins/VelmoraBatcher/BatcherFixture.h"

#include "Plugins/VelmoraBatcher/VMBatcherStats.h"

#include "engine/render/assets/Mesh.h"

#include <stdexcept>

using BatcherTesting::BatcherFixture;
using Engine::Vector3;
using Velmora::Batcher::BatchState;
using Velmora::Batcher::VMBatcher;
using Velmora::Batcher::VMBatcherStats;

namespace
{
class VMBatcherTest : public BatcherFixture
{
protected:
    void SetUp() override
    {
        BatcherFixture::SetUp();
        MakeCamera();
    }
};
} // namespace

TEST_F(VMBatcherTest, MergedGroupDrawsTheSamePixelsInOneDraw)
{
    DefaultBatchGroup& group = MakeGroup();
    std::vector<DefaultBatchElement*> elements;
    for (float x : {-2.5f, 0.0f, 2.5f})
        elements.push_back(&MakeElement(group, {x, 0.5f * x, 0.0f}, 1.5f));
    elements.push_back(&MakeElement(group, {0.0f, -2.5f, 1.0f}, 1.2f, Engine::PrimitiveType::Sphere));
    elements.back()->GetTransform().SetEulerAngles({30, 45, 0});

    RunSeconds(1.0f);
    const std::vector<uint8_t> unmerged = Screen();
    const int unmergedDraws = _renderer->LastFrameStats().DrawCalls;
    ASSERT_EQ(unmergedDraws, 4);
    for (auto* e : elements)
        EXPECT_TRUE(Drawn(*e));
    EXPECT_FALSE(group.BatchedMesh());

    RunSeconds(10.0f);
    ASSERT_TRUE(group.BatchedMesh());
    EXPECT_EQ(group.GetBatchState(), BatchState::BatchedAndStatic);
    for (auto* e : elements)
        EXPECT_FALSE(Drawn(*e));
    EXPECT_TRUE(Drawn(group));
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 1);
    int vertices = 0;
    for (auto* e : elements)
        vertices += e->GetMesh()->VertexCount();
    EXPECT_EQ(group.BatchedMesh()->VertexCount(), vertices);
    EXPECT_LE(MaxDifference(unmerged, Screen()), 8);
}

TEST_F(VMBatcherTest, GroupBakingBaseColoursDrawsElementsOfSeveralMaterialsInOneDraw)
{
    // White group material; each element's own colour comes back through the merged vertex colours.
    Material = Unlit({1.0f, 1.0f, 1.0f, 1.0f});
    DefaultBatchGroup& group = MakeGroup();
    group.SetBakeBaseColor(true);
    const std::vector<Engine::Color> colours{
        {0.62f, 0.22f, 0.18f, 1.0f}, {0.22f, 0.48f, 0.2f, 1.0f}, {0.93f, 0.86f, 0.7f, 1.0f}};
    std::vector<DefaultBatchElement*> elements;
    for (size_t i = 0; i < colours.size(); ++i)
    {
        elements.push_back(&MakeElement(group, {-2.5f + 2.5f * static_cast<float>(i), 0.0f, 0.0f}, 1.5f));
        elements.back()->GetRenderer()->SetSharedMaterial(Unlit(colours[i]));
    }
    RunSeconds(1.0f);
    const std::vector<uint8_t> unmerged = Screen();
    ASSERT_EQ(_renderer->LastFrameStats().DrawCalls, 3);

    RunSeconds(10.0f);
    ASSERT_TRUE(group.BatchedMesh());
    for (auto* e : elements)
        EXPECT_FALSE(Drawn(*e));
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 1);
    EXPECT_LE(MaxDifference(unmerged, Screen()), 8);
    const Engine::Camera& camera = *_scene->FindObjectsOfType<Engine::Camera>().front();
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_TRUE(RenderTesting::Near(
            PixelAt(camera, elements[i]->GetTransform().GetPosition()), static_cast<int>(colours[i].r * 255.0f + 0.5f),
            static_cast<int>(colours[i].g * 255.0f + 0.5f), static_cast<int>(colours[i].b * 255.0f + 0.5f)))
            << i << ": " << RenderTesting::Describe(PixelAt(camera, elements[i]->GetTransform().GetPosition()));
}

TEST_F(VMBatcherTest, MovedElementDrawsItselfAndRejoinsAfterStandingStill)
{
    DefaultBatchGroup& group = MakeGroup();
    DefaultBatchElement& still = MakeElement(group, {-2, 0, 0});
    DefaultBatchElement& moved = MakeElement(group, {2, 0, 0});
    RunSeconds(11.0f);
    ASSERT_TRUE(group.BatchedMesh());
    const int both = group.BatchedMesh()->VertexCount();
    const std::vector<uint8_t> before = Screen();

    moved.GetTransform().SetPosition({2, 1, 0});
    RunSeconds(0.25f);
    EXPECT_TRUE(Drawn(moved));
    EXPECT_FALSE(Drawn(still));
    EXPECT_EQ(group.BatchedMesh()->VertexCount(), both / 2);

    moved.GetTransform().SetPosition({2, 0, 0});
    RunSeconds(1.0f);
    EXPECT_TRUE(Drawn(moved)) << "it waits 2 s after its last movement";
    RunSeconds(1.5f);
    EXPECT_FALSE(Drawn(moved));
    EXPECT_EQ(group.BatchedMesh()->VertexCount(), both);
    EXPECT_LE(MaxDifference(before, Screen()), 8);
}

TEST_F(VMBatcherTest, GroupDisabledAndEnabledInOneFrameStaysRegistered)
{
    DefaultBatchGroup& group = MakeGroup();
    MakeElement(group, {0, 0, 0});
    RunSeconds(0.25f);
    ASSERT_EQ(VMBatcher::Instance().Groups().size(), 1u);

    group.SetEnabled(false);
    group.SetEnabled(true);
    RunSeconds(0.25f);
    EXPECT_EQ(VMBatcher::Instance().Groups().size(), 1u);

    // And the other way round: enabled and disabled before the loop leaves it out.
    DefaultBatchGroup& second = MakeGroup({0, 0, 0}, "Second");
    second.SetEnabled(false);
    RunSeconds(0.25f);
    EXPECT_EQ(VMBatcher::Instance().Groups().size(), 1u);
}

TEST_F(VMBatcherTest, EmptyForcedRebuildClearsTheMergedMesh)
{
    DefaultBatchGroup& group = MakeGroup();
    DefaultBatchElement& element = MakeElement(group, {0, 0, 0});
    RunSeconds(11.0f);
    ASSERT_TRUE(group.BatchedMesh());
    ASSERT_GT(group.BatchedMesh()->VertexCount(), 0);

    group.OnBatchElementSleep(&element);
    group.ForceReBatch();
    RunSeconds(0.25f);
    EXPECT_EQ(group.BatchedMesh()->VertexCount(), 0) << "no ghost of the last element stays drawn";
    EXPECT_TRUE(Drawn(element));
}

namespace
{
// Counts the batcher's post-update calls.
class CountingGroup final : public DefaultBatchGroup
{
public:
    int PostUpdates = 0;

protected:
    void OnGroupPostUpdate() override
    {
        ++PostUpdates;
        DefaultBatchGroup::OnGroupPostUpdate();
    }
};
BIRDTOWN_REGISTER_COMPONENT(CountingGroup)
} // namespace

TEST_F(VMBatcherTest, GroupDroppedForHavingNoVerticesGetsNoPostUpdate)
{
    auto counting = [&](const char* name) -> CountingGroup&
    {
        Engine::GameObject& go = _scene->CreateGameObject(name);
        go.AddComponent<Engine::MeshFilter>();
        go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material);
        return *go.AddComponent<CountingGroup>();
    };
    CountingGroup& hollow = counting("Hollow");
    CountingGroup& solid = counting("Solid");
    // The hollow group's element draws a mesh without a single vertex.
    Engine::MeshRenderer& renderer = MakePrimitive(Engine::PrimitiveType::Cube, {0, 0, 0}, Material);
    renderer.GetGameObject().GetComponent<Engine::MeshFilter>()->SetSharedMesh(std::make_shared<Engine::Mesh>("Empty"));
    auto* empty = renderer.GetGameObject().AddComponent<DefaultBatchElement>();
    hollow.SubscribeToBatchElement(empty);
    hollow.AddElementToGroup(empty);
    MakeElement(solid, {3, 0, 0});
    RunSeconds(11.0f);

    hollow.ForceReBatch();
    solid.ForceReBatch();
    hollow.PostUpdates = 0;
    solid.PostUpdates = 0;
    RunSeconds(0.25f);
    EXPECT_EQ(hollow.PostUpdates, 0);
    EXPECT_EQ(hollow.GetBatchState(), BatchState::ReBatchingRequired) << "its turn's state stays";
    EXPECT_EQ(solid.PostUpdates, 1);
    ASSERT_TRUE(solid.BatchedMesh());
    EXPECT_EQ(solid.BatchedMesh()->VertexCount(), 24);
}

TEST_F(VMBatcherTest, BoundsLieInTheGroupSpaceAndHoldTurnedElements)
{
    DefaultBatchGroup& group = MakeGroup({100, 0, 0});
    DefaultBatchElement& element = MakeElement(group, {102, 0, 0}, 2.0f);
    element.GetTransform().SetEulerAngles({0, 45, 0});
    RunSeconds(11.0f);
    ASSERT_TRUE(group.BatchedMesh());
    const Engine::Bounds bounds = group.BatchedMesh()->GetBounds();
    // A unit cube scaled 2 and turned 45 degrees reaches sqrt(2) around its centre on x and z, in the
    // group's space (the seed box at the group's own origin there gives way to the first element).
    EXPECT_NEAR(bounds.Max().x, 2.0f + std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(bounds.Min().x, 2.0f - std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(bounds.Max().z, std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(bounds.Min().z, -std::sqrt(2.0f), 1e-3f);
    EXPECT_LT(bounds.Max().x, 50.0f);
}

TEST_F(VMBatcherTest, EveryGroupMergedInOneTurnBoundsOnlyItsOwnMesh)
{
    // Groups at the world origin whose elements stand far from it: each merged mesh's bounds hold its
    // elements and not the origin, so a group away from the camera can be culled whole.
    DefaultBatchGroup& east = MakeGroup({0, 0, 0}, "East");
    DefaultBatchGroup& north = MakeGroup({0, 0, 0}, "North");
    MakeElement(east, {60, 0, 0});
    MakeElement(north, {0, 0, 60});
    RunSeconds(11.0f);
    for (DefaultBatchGroup* group : {&east, &north})
    {
        ASSERT_TRUE(group->BatchedMesh()) << group->Name();
        const Engine::Bounds bounds = group->BatchedMesh()->GetBounds();
        EXPECT_NEAR(std::max(bounds.Size().x, bounds.Size().z), 1.0f, 1e-3f) << group->Name();
        EXPECT_NEAR(bounds.center.x + bounds.center.z, 60.0f, 1e-3f) << group->Name();
    }
}

TEST_F(VMBatcherTest, MergedGroupOutsideTheViewIsNotDrawn)
{
    // Each group stands on the far side of the camera from its element (one element ahead of the camera,
    // one behind it): each frame draws only the group it faces, in one call, and turning the camera
    // round swaps them.
    DefaultBatchGroup& ahead = MakeGroup({0, 0, -30}, "Ahead");
    DefaultBatchGroup& behind = MakeGroup({0, 0, 10}, "Behind");
    MakeElement(ahead, {0, 0, 10}, 2.0f);
    MakeElement(behind, {0, 0, -30}, 2.0f);
    RunSeconds(11.0f);
    ASSERT_TRUE(ahead.BatchedMesh());
    ASSERT_TRUE(behind.BatchedMesh());
    Engine::Camera* camera = _scene->FindObjectsOfType<Engine::Camera>().front();
    auto visible = [](DefaultBatchGroup& group) { return group.GetComponent<Engine::MeshRenderer>()->IsVisible(); };
    EXPECT_TRUE(visible(ahead));
    EXPECT_FALSE(visible(behind));
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 1);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*camera, {0, 0, 10}), 255, 128, 0))
        << RenderTesting::Describe(PixelAt(*camera, {0, 0, 10}));

    camera->GetTransform().SetEulerAngles({0, 180, 0});
    RunSeconds(0.25f);
    EXPECT_FALSE(visible(ahead));
    EXPECT_TRUE(visible(behind));
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 1);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*camera, {0, 0, -30}), 255, 128, 0))
        << RenderTesting::Describe(PixelAt(*camera, {0, 0, -30}));
}

TEST_F(VMBatcherTest, VertexCounterCountsRebuiltGroupsInFramesWithExcludedOnes)
{
    DefaultBatchGroup& merged = MakeGroup();
    MakeElement(merged, {0, 0, 0});
    DefaultBatchGroup& empty = MakeGroup({0, 0, 0}, "Empty");
    (void)empty;
    RunSeconds(11.0f);
    merged.ForceReBatch();
    RunSeconds(0.25f);
    EXPECT_EQ(VMBatcherStats::TotalVerticesCount, merged.BatchedMesh()->VertexCount());
    EXPECT_GT(VMBatcherStats::TotalVerticesCount, 0);
    EXPECT_EQ(VMBatcherStats::DynamicBatchedMeshesLastFrame, 1);
    // The forced turn stored no hash rows, so the next turn rebuilds once more; then nothing is built.
    RunSeconds(0.5f);
    EXPECT_EQ(VMBatcherStats::DynamicBatchedMeshesLastFrame, 0);
}

namespace
{
// A group that fails while its merged mesh is being set up, after the writable data was made.
class ThrowingGroup final : public DefaultBatchGroup
{
public:
    bool Throw = true;

protected:
    void OnMeshSetup() override
    {
        if (Throw)
            throw std::runtime_error("broken group");
        DefaultBatchGroup::OnMeshSetup();
    }
};
BIRDTOWN_REGISTER_COMPONENT(ThrowingGroup)
} // namespace

TEST_F(VMBatcherTest, ThrowingGroupStopsTheLoopCleanlyAndIsRetriedNextFrame)
{
    Engine::GameObject& go = _scene->CreateGameObject("Throwing");
    go.AddComponent<Engine::MeshFilter>();
    go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material);
    ThrowingGroup& group = *go.AddComponent<ThrowingGroup>();
    DefaultBatchElement& element = MakeElement(group, {0, 0, 0});
    RunSeconds(10.5f);
    EXPECT_FALSE(VMBatcher::Instance().IsStopWatchRunning());
    EXPECT_TRUE(Drawn(element));

    group.Throw = false;
    group.ForceReBatch();
    RunSeconds(0.25f);
    ASSERT_TRUE(group.BatchedMesh());
    EXPECT_EQ(group.BatchedMesh()->VertexCount(), element.GetMesh()->VertexCount());
    EXPECT_FALSE(Drawn(element));
}
