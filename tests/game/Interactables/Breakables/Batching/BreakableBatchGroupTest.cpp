// Breakable batch groups: the props they list merge at once, every membership change rebuilds at the
// next turn, the last prop leaving empties the merged mesh (no ghost), and a sleep and a wake in one
// frame leave the prop merged and drawn once.
#include "game/Plugins/VelmoraBatcher/BatcherFixture.h"

#include "Interactables/Breakables/Batching/BreakableBatchGroup.h"

#include <stdexcept>

using BatcherTesting::BatcherFixture;

namespace
{
// Adds breakable props, their group and two kinds of check to the batcher fixture: the merged
// vertex count and the rendered pixels. Each prop is a cube of 24 vertices, so one merged prop
// counts 24 and two count 48.
class BreakableBatchGroupTest : public BatcherFixture
{
protected:
    void SetUp() override
    {
        BatcherFixture::SetUp();
        _camera = &MakeCamera();
    }

    // The mesh filter and renderer go on before the group component, and the list of props is
    // handed over last. A listed prop may already be inactive; it then starts among the sleeping
    // ones.
    BreakableBatchGroup& MakeBreakableGroup(const std::vector<BreakableBatchElement*>& elements)
    {
        Engine::GameObject& go = _scene->CreateGameObject("Breakables");
        go.AddComponent<Engine::MeshFilter>();
        go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material);
        auto* group = go.AddComponent<BreakableBatchGroup>();
        std::vector<Engine::Ref<BreakableBatchElement>> refs(elements.begin(), elements.end());
        group->SetBatchElements(std::move(refs));
        return *group;
    }
    BreakableBatchElement& MakeProp(const Engine::Vector3& position)
    {
        Engine::MeshRenderer& renderer = MakePrimitive(Engine::PrimitiveType::Cube, position, Material);
        return *renderer.GetGameObject().AddComponent<BreakableBatchElement>();
    }
    // Gives 0 without a merged mesh, so a group that has no mesh and one whose mesh is empty pass
    // the same check.
    int MergedVertices(const BreakableBatchGroup& group) const
    {
        return group.BatchedMesh() ? group.BatchedMesh()->VertexCount() : 0;
    }
    // Tells whether the pixel showing a world point is close to (255, 128, 0), the colour expected
    // wherever a prop is drawn, be it by the merged mesh or by its own renderer.
    bool Orange(const Engine::Vector3& world) { return RenderTesting::Near(PixelAt(*_camera, world), 255, 128, 0, 8); }

    // Set in SetUp and dereferenced by Orange, so no pixel can be read before SetUp has run.
    Engine::Camera* _camera = nullptr;
};
} // namespace

TEST_F(BreakableBatchGroupTest, ListedPropsMergeWithoutAStillnessWait)
{
    BreakableBatchElement& a = MakeProp({-2, 0, 0});
    BreakableBatchElement& b = MakeProp({2, 0, 0});
    BreakableBatchGroup& group = MakeBreakableGroup({&a, &b});
    RunSeconds(0.5f);
    EXPECT_EQ(group.ElementsCount(), 2);
    EXPECT_EQ(MergedVertices(group), 48);
    // With both own renderers off, the orange pixels below can only come from the merged mesh.
    EXPECT_FALSE(Drawn(a));
    EXPECT_FALSE(Drawn(b));
    EXPECT_TRUE(Orange({-2, 0, 0}));
    EXPECT_TRUE(Orange({2, 0, 0}));
}

TEST_F(BreakableBatchGroupTest, BreakingTheLastPropLeavesNoGhost)
{
    BreakableBatchElement& a = MakeProp({-2, 0, 0});
    BreakableBatchElement& b = MakeProp({2, 0, 0});
    BreakableBatchGroup& group = MakeBreakableGroup({&a, &b});
    RunSeconds(0.5f);
    ASSERT_TRUE(Orange({2, 0, 0}));

    // A break ends by deactivating the breakable's object.
    a.GetGameObject().SetActive(false);
    // The rebuild waits for a batching turn, so time has to pass before the count drops from 48 to
    // 24.
    RunSeconds(0.25f);
    EXPECT_EQ(MergedVertices(group), 24);
    EXPECT_FALSE(Orange({-2, 0, 0}));
    EXPECT_TRUE(Orange({2, 0, 0}));

    b.GetGameObject().SetActive(false);
    RunSeconds(0.25f);
    EXPECT_EQ(group.ElementsCount(), 0);
    EXPECT_EQ(MergedVertices(group), 0);
    EXPECT_FALSE(Orange({2, 0, 0}));
    // The point now shows (0, 0, 255), so the prop is really gone and has not just changed its
    // shade.
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*_camera, {2, 0, 0}), 0, 0, 255, 8));
    // Switched-off props leave the merge but not the group: the element count is 0 while both are
    // still listed as sleeping.
    EXPECT_EQ(group.SleepingBatchElements().Length(), 2);
    EXPECT_EQ(group.ActiveBatchElements().Length(), 0);
}

TEST_F(BreakableBatchGroupTest, SleepAndWakeInOneFrameLeaveThePropDrawnOnce)
{
    BreakableBatchElement& a = MakeProp({-2, 0, 0});
    BreakableBatchElement& b = MakeProp({2, 0, 0});
    BreakableBatchGroup& group = MakeBreakableGroup({&a, &b});
    RunSeconds(0.5f);

    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    // Membership ends as it began, yet the round trip still asks for a rebuild. No frame runs
    // between the switches and this check, so the request is still pending.
    EXPECT_TRUE(group.NeedToBeForceReBatched());
    RunSeconds(0.25f);
    EXPECT_FALSE(group.NeedToBeForceReBatched());
    EXPECT_TRUE(a.IsInGroup());
    EXPECT_EQ(group.ElementsCount(), 2);
    EXPECT_EQ(MergedVertices(group), 48);
    // Merged, so its own renderer stays off: drawn once, not twice and not never.
    EXPECT_FALSE(Drawn(a));
    EXPECT_TRUE(Orange({-2, 0, 0}));
    EXPECT_EQ(group.ActiveBatchElements().Length(), 2);
    EXPECT_EQ(group.SleepingBatchElements().Length(), 0);
}

TEST_F(BreakableBatchGroupTest, PropInactiveAtStartSleepsUntilActivated)
{
    BreakableBatchElement& a = MakeProp({-2, 0, 0});
    BreakableBatchElement& b = MakeProp({2, 0, 0});
    // Switched off before the group is made, so the group meets this prop asleep and merges only
    // the other one, 24 vertices instead of 48.
    b.GetGameObject().SetActive(false);
    BreakableBatchGroup& group = MakeBreakableGroup({&a, &b});
    RunSeconds(0.5f);
    ASSERT_EQ(group.SleepingBatchElements().Length(), 1);
    EXPECT_EQ(MergedVertices(group), 24);

    b.GetGameObject().SetActive(true);
    RunSeconds(0.25f);
    EXPECT_EQ(group.SleepingBatchElements().Length(), 0);
    EXPECT_EQ(group.ActiveBatchElements().Length(), 2);
    // Every member still reads its own slot after the moves.
    for (int i = 0; i < group.ActiveBatchElements().Length(); ++i)
        EXPECT_EQ(group.ActiveBatchElements()[i]->ElementIndex(), i);
    EXPECT_EQ(MergedVertices(group), 48);
    EXPECT_TRUE(Orange({2, 0, 0}));
}

TEST_F(BreakableBatchGroupTest, ForeignElementIsRefusedAndRemovingAStrangerStillRebuilds)
{
    BreakableBatchElement& a = MakeProp({-2, 0, 0});
    BreakableBatchGroup& group = MakeBreakableGroup({&a});
    RunSeconds(0.5f);
    DefaultBatchGroup& other = MakeGroup({0, 5, 0}, "Other");
    DefaultBatchElement& foreign = MakeElement(other, {2, 0, 0});
    // The exception's text is compared as well as its type. FAIL ends the test if nothing is
    // thrown.
    try
    {
        group.AddElementToGroup(&foreign);
        FAIL() << "a default element was taken";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "Invalid batch behaviour type trying to pass in DefaultBatchGroup");
    }
    // A refusal leaves no trace: no rebuild is requested and the one listed prop is still the only
    // active member.
    EXPECT_FALSE(group.NeedToBeForceReBatched());
    EXPECT_EQ(group.ActiveBatchElements().Length(), 1);

    BreakableBatchElement& stranger = MakeProp({0, 3, 0});
    // This prop was never in the group, so the active list keeps its one member, but the call asks
    // for a rebuild all the same.
    group.RemoveElementFromGroup(&stranger);
    EXPECT_TRUE(group.NeedToBeForceReBatched());
    EXPECT_EQ(group.ActiveBatchElements().Length(), 1);
}
