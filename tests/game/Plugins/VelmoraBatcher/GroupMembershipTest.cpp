// Group membership across a frame: sleep and wake in one frame (either order) end as the last call
// said, an element that leaves draws itself again, and a refused join (an instancing element in a
// plain group, or past 256 instances) leaves every parallel list as it was.
#include "game/Plugins/VelmoraBatcher/BatcherFixture.h"

#include "Plugins/VelmoraBatcher/Core/Instancing/BatchInstancingGroup.h"
#include "Plugins/VelmoraBatcher/Core/Instancing/BatchableInstancingBehaviour.h"

using BatcherTesting::BatcherFixture;
using namespace Velmora::Batcher;

namespace
{
// An element with a four-float record of its own for each instance. SetRecord opens the setter to
// the test, which uses it to make a record differ from the last upload.
class InstancedElement final : public BatchableInstancingBehaviour<TransformBasedBatchSharedData, Engine::Vector4>
{
public:
    void SetRecord(const Engine::Vector4& value) { SetInstanceData(value); }

protected:
    TransformBasedBatchSharedData CreateDefaultSharedData() override { return {}; }
    Engine::Vector4 CreateDefaultInstanceData() override { return Engine::Vector4(1.0f); }
};

// Opens a group's protected parts to the tests. AddObjectToGroup becomes public so that elements
// can be queued directly, and the selector job that the base needs is supplied here. Base depends
// on the template parameter, so its members are reached through this.
template <typename Base> class SelectorGroup : public Base
{
public:
    using Base::AddObjectToGroup;
    // Gives the common length of the parallel lists, or the largest size_t when they differ, so a
    // mismatch fails every comparison with a real count.
    size_t ListSizes() const
    {
        const size_t n = this->Elements.size();
        return this->ElementIds.size() == n && this->SharedData.size() == n && this->MeshesData.size() == n &&
                       this->Transforms.size() == n
                   ? n
                   : static_cast<size_t>(-1);
    }

protected:
    // The job gets pointers to the caller's vectors and the group's own lists, not copies, so it
    // must not be used after either is gone.
    TransformBasedSelectorJob CreateSelectorJob(int groupIndex, int batchIndex,
                                                std::vector<BatchElementData>& candidates,
                                                std::vector<ElementIndex>& nonBatchable,
                                                std::vector<int32_t>& hash) override
    {
        TransformBasedSelectorJob job;
        job.CurrentTime = this->GetRuntime().GetTime().GameTime();
        job.GroupIndex = groupIndex;
        job.BatchIndex = batchIndex;
        job.Candidates = &candidates;
        job.NonBatchableElements = &nonBatchable;
        job.HashData = &hash;
        job.SharedData = &this->SharedData;
        job.MeshesData = &this->MeshesData;
        job.NeedToReBatch = &this->NeedToReBatch;
        job.CanBatchSomething = &this->CanBatchSomething;
        return job;
    }
    void OnMeshSetup() override {}
};

// Takes the same element type as InstancedGroup but has no instance records, which is why a join
// is refused here.
class PlainGroup final
    : public SelectorGroup<BatchGroup<InstancedElement, TransformBasedBatchSharedData, TransformBasedSelectorJob>>
{
};
class InstancedGroup final : public SelectorGroup<BatchInstancingGroup<InstancedElement, TransformBasedBatchSharedData,
                                                                       TransformBasedSelectorJob, Engine::Vector4>>
{
public:
    // The records form one more parallel list that only this group has, so ListSizes does not
    // cover it.
    size_t InstanceListSize() const { return InstanceData.size(); }
};
BIRDTOWN_REGISTER_COMPONENT(InstancedElement)
BIRDTOWN_REGISTER_COMPONENT(PlainGroup)
BIRDTOWN_REGISTER_COMPONENT(InstancedGroup)

class GroupMembershipTest : public BatcherFixture
{
protected:
    void SetUp() override
    {
        BatcherFixture::SetUp();
        MakeCamera();
    }

    template <typename G> G& MakeTypedGroup()
    {
        Engine::GameObject& go = _scene->CreateGameObject("Typed");
        go.AddComponent<Engine::MeshFilter>();
        go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Material);
        return *go.AddComponent<G>();
    }
    // The element belongs to no group yet; the tests queue it themselves.
    InstancedElement& MakeInstanced(const Engine::Vector3& position)
    {
        Engine::MeshRenderer& renderer = MakePrimitive(Engine::PrimitiveType::Cube, position, Material);
        return *renderer.GetGameObject().AddComponent<InstancedElement>();
    }
};
} // namespace

TEST_F(GroupMembershipTest, SleepAndWakeInOneFrameEndAsTheLastCallSaid)
{
    DefaultBatchGroup& group = MakeGroup();
    DefaultBatchElement& a = MakeElement(group, {-2, 0, 0});
    DefaultBatchElement& b = MakeElement(group, {2, 0, 0});
    // 44 frames of 0.25 s, enough for the group to merge both elements. A merged element has its
    // own renderer switched off, which Drawn reports.
    RunSeconds(11.0f);
    ASSERT_EQ(group.ElementsCount(), 2);
    ASSERT_FALSE(Drawn(a));

    // A pooled object switched off and on before the batcher's turn stays merged.
    a.GetGameObject().SetActive(false);
    // No frame runs between the two calls, so the group sees sleep and wake in the same turn.
    a.GetGameObject().SetActive(true);
    RunSeconds(0.25f);
    EXPECT_EQ(group.ElementsCount(), 2);
    EXPECT_TRUE(a.IsInGroup());
    EXPECT_FALSE(Drawn(a));

    // Woken and put to sleep again before the turn: it stays out, and inactive objects are never merged.
    b.GetGameObject().SetActive(false);
    RunSeconds(0.25f);
    ASSERT_EQ(group.ElementsCount(), 1);
    // Calling the handlers directly gives wake followed by sleep while b's object stays inactive
    // throughout. The 11 s that follow leave time for a wrongly queued b to be merged.
    group.OnBatchElementWakeUp(&b);
    group.OnBatchElementSleep(&b);
    RunSeconds(11.0f);
    EXPECT_EQ(group.ElementsCount(), 1);
    EXPECT_FALSE(b.IsInGroup());
    EXPECT_EQ(group.ActiveBatchElements().size(), 1u);
    // Leaving the group through sleep does not end the subscription: b is still known, but as a
    // sleeper.
    EXPECT_EQ(group.SleepingBatchElements().size(), 1u);
}

TEST_F(GroupMembershipTest, ElementThatLeavesItsGroupDrawsItself)
{
    DefaultBatchGroup& group = MakeGroup();
    DefaultBatchElement& a = MakeElement(group, {-2, 0, 0});
    MakeElement(group, {2, 0, 0});
    RunSeconds(11.0f);
    ASSERT_FALSE(Drawn(a));
    const std::vector<uint8_t> merged = Screen();

    // Undoes the two steps of MakeElement, subscription and membership.
    group.UnsubscribeFromBatchElement(&a);
    group.RemoveElementFromGroup(&a);
    RunSeconds(0.25f);
    EXPECT_FALSE(a.IsInGroup());
    EXPECT_TRUE(Drawn(a));
    // The picture must stay nearly the same whether the cube is drawn by the merged mesh or by its
    // own renderer. MaxDifference returns 255 for empty or unequal images, so a failed capture
    // cannot pass.
    EXPECT_LE(MaxDifference(merged, Screen()), 8) << "the element did not vanish";
}

TEST_F(GroupMembershipTest, RefusedJoinLeavesTheParallelListsIntact)
{
    PlainGroup& plain = MakeTypedGroup<PlainGroup>();
    InstancedElement& element = MakeInstanced({0, 0, 0});
    // This only queues the element; the refusal comes in the frame below.
    plain.AddObjectToGroup(element);
    RunSeconds(0.25f);
    EXPECT_EQ(plain.ListSizes(), 0u);
    EXPECT_FALSE(element.IsInGroup());

    InstancedGroup& instanced = MakeTypedGroup<InstancedGroup>();
    std::vector<InstancedElement*> elements;
    // One more than the limit of 256: 257 elements are queued, 256 get in and one is refused.
    for (int i = 0; i < VMBatcher::MAX_INSTANCING_BUFFER_SIZE + 1; ++i)
    {
        elements.push_back(&MakeInstanced({0, 0, 0}));
        instanced.AddObjectToGroup(*elements.back());
    }
    // A refused join ends that frame's turn; the queue goes on next frame.
    RunSeconds(1.0f);
    EXPECT_EQ(instanced.ListSizes(), 256u);
    EXPECT_EQ(instanced.InstanceListSize(), 256u);
    int members = 0;
    // The elements' own state is counted as well, because correct list sizes would not reveal a
    // refused element that believes it is a member.
    for (InstancedElement* e : elements)
        members += e->IsInGroup() ? 1 : 0;
    EXPECT_EQ(members, 256);
}

TEST_F(GroupMembershipTest, InstancingGroupUploadsOnlyChangedRecordsAtRebuilds)
{
    InstancedGroup& group = MakeTypedGroup<InstancedGroup>();
    InstancedElement& a = MakeInstanced({-2, 0, 0});
    InstancedElement& b = MakeInstanced({2, 0, 0});
    group.AddObjectToGroup(a);
    group.AddObjectToGroup(b);
    RunSeconds(11.0f);
    ASSERT_TRUE(group.BatchedMesh());
    // Two elements joined, but their records went up together in one upload.
    EXPECT_EQ(group.Uploads(), 1);
    // Every merged vertex carries its element's position in the group (texture channel 4).
    const auto& index = group.BatchedMesh()->GetUVs4(4);
    ASSERT_EQ(index.size(), static_cast<size_t>(group.BatchedMesh()->VertexCount()));
    // The two elements take positions 0 and 1, so the first merged vertex carries 0 and the last
    // one 1.
    EXPECT_EQ(index.front().x, 0.0f);
    EXPECT_EQ(index.back().x, 1.0f);
    EXPECT_TRUE(group.GroupRenderer()->SharedMaterial()->IsKeywordEnabled("BATCHER_DRAW_INSTANCED"));
    EXPECT_NE(group.GroupRenderer()->SharedMaterial(), Material) << "the keyword is set on the group's own copy";

    // A rebuild without a changed record must leave the upload counter alone.
    group.ForceReBatch();
    RunSeconds(0.25f);
    EXPECT_EQ(group.Uploads(), 1) << "nothing changed since the last upload";
    // The changed record goes up with the next rebuild, so one is forced. A single changed element
    // costs exactly one more upload.
    b.SetRecord(Engine::Vector4(0.5f));
    group.ForceReBatch();
    RunSeconds(0.25f);
    EXPECT_EQ(group.Uploads(), 2);
}
