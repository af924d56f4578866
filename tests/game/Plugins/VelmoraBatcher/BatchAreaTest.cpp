// Batch areas hand an agent's elements to the groups that take their material when it enters, count
// overlapping watched areas, and a de-batch sleep survives the entry cooldown.
#include "game/Plugins/VelmoraBatcher/BatcherFixture.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Plugins/VelmoraBatcher/BatchGroups/BatchArea.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DeBatchArea.h"

using BatcherTesting::BatcherFixture;

namespace
{
// One agent, Prop, carries two elements: House with group material 1 and Tree with 3. The area
// object has a group for each of these, Buildings for 1 and Trees for 3, and watches two areas so
// that tests can overlap them.
class BatchAreaTest : public BatcherFixture
{
protected:
    void SetUp() override
    {
        BatcherFixture::SetUp();
        MakeCamera();
        Engine::GameObject& areaObject = _scene->CreateGameObject("Batching");
        Group = &MakeGroup({0, 0, 0}, "Buildings");
        Group->SetGroupMaterial(BatchGroupMaterial(1));
        // The groups become children before the BatchArea is added. Nothing passes them to the
        // area explicitly, yet the first test expects it to list both.
        Group->GetTransform().SetParent(&areaObject.GetTransform(), true);
        Other = &MakeGroup({0, 0, 0}, "Trees");
        Other->SetGroupMaterial(BatchGroupMaterial(3));
        Other->GetTransform().SetParent(&areaObject.GetTransform(), true);
        Area = areaObject.AddComponent<BatchArea>();
        First = _scene->CreateGameObject("First").AddComponent<DistanceCheckArea>();
        Second = _scene->CreateGameObject("Second").AddComponent<DistanceCheckArea>();
        Area->SetWatchedAreas({First, Second});

        Engine::GameObject& prop = _scene->CreateGameObject("Prop");
        Agent = prop.AddComponent<DistanceCheckAgent>();
        House = &AddElement(prop, {-1, 0, 0}, 1);
        Tree = &AddElement(prop, {1, 0, 0}, 3);
        // With the default step this is a single frame of 0.25 s, already longer than the 0.1 s
        // entry cooldown. The later calls with 0.25f count on the same.
        RunSeconds(0.25f);
    }

    // Every element is drawn with the same Material; only the group material number differs, so
    // that number alone decides which group takes it.
    DefaultBatchElement& AddElement(Engine::GameObject& parent, const Engine::Vector3& position, int material)
    {
        Engine::MeshRenderer& renderer = MakePrimitive(Engine::PrimitiveType::Cube, position, Material);
        renderer.GetTransform().SetParent(&parent.GetTransform(), true);
        // Set as scene data would, before the element wakes.
        renderer.GetGameObject().SetActive(false);
        auto* element = renderer.GetGameObject().AddComponent<DefaultBatchElement>();
        element->SetGroupMaterial(BatchGroupMaterial(material));
        renderer.GetGameObject().SetActive(true);
        return *element;
    }

    DefaultBatchGroup* Group = nullptr;
    DefaultBatchGroup* Other = nullptr;
    BatchArea* Area = nullptr;
    DistanceCheckArea* First = nullptr;
    DistanceCheckArea* Second = nullptr;
    DistanceCheckAgent* Agent = nullptr;
    DefaultBatchElement* House = nullptr;
    DefaultBatchElement* Tree = nullptr;
};
} // namespace

TEST_F(BatchAreaTest, ElementsJoinTheGroupsOfTheirMaterialWhileTheAgentIsInside)
{
    ASSERT_EQ(Area->BatchGroups().size(), 2u);
    // House sits below the prop and has no agent of its own, so this also shows that it found the
    // one on its parent.
    ASSERT_EQ(House->GetDistanceCheckAgent(), Agent);
    // The tests call the area's handlers directly instead of moving the agent, which fixes the
    // exact order of entries and exits.
    Area->TryAddElementToGroup(*Agent, *First);
    RunSeconds(0.25f);
    EXPECT_EQ(Group->ElementsCount(), 1);
    EXPECT_EQ(Other->ElementsCount(), 1);
    EXPECT_TRUE(House->IsInGroup());

    // Inside both watched areas, then out of one: still inside the other, so still handed over.
    Area->TryAddElementToGroup(*Agent, *Second);
    // The agent is now in one watched area instead of two, so the elements must stay. Only the
    // exit from Second below brings the count to zero.
    Area->TryRemoveElementFromGroup(*Agent, *First);
    RunSeconds(0.25f);
    EXPECT_EQ(Group->ElementsCount(), 1);
    Area->TryRemoveElementFromGroup(*Agent, *Second);
    RunSeconds(0.25f);
    EXPECT_EQ(Group->ElementsCount(), 0);
    EXPECT_EQ(Other->ElementsCount(), 0);
    EXPECT_TRUE(Drawn(*House));

    // Areas it does not watch are ignored.
    DistanceCheckArea* stranger = _scene->CreateGameObject("Stranger").AddComponent<DistanceCheckArea>();
    // The agent has left both watched areas by now, so a member here could only come from the
    // stranger.
    Area->TryAddElementToGroup(*Agent, *stranger);
    RunSeconds(0.25f);
    EXPECT_EQ(Group->ElementsCount(), 0);
}

TEST_F(BatchAreaTest, GroupListingFurtherMaterialsTakesTheirElementsToo)
{
    // Group keeps its own material 1 and adds 2 and 3, so it takes House (1) and Tree (3). Other
    // moves to 4 because with 3 it would compete for Tree. Both changes come before the agent
    // enters.
    Group->SetAcceptedMaterials({BatchGroupMaterial(2), BatchGroupMaterial(3)});
    Other->SetGroupMaterial(BatchGroupMaterial(4));
    Area->TryAddElementToGroup(*Agent, *First);
    RunSeconds(0.25f);
    EXPECT_EQ(Group->ElementsCount(), 2);
    EXPECT_EQ(Other->ElementsCount(), 0);
    Area->TryRemoveElementFromGroup(*Agent, *First);
    RunSeconds(0.25f);
    EXPECT_EQ(Group->ElementsCount(), 0);
    EXPECT_TRUE(Drawn(*Tree));
}

TEST_F(BatchAreaTest, DeBatchSleepOutlastsTheEntryCooldown)
{
    DeBatchArea* deBatch = _scene->CreateGameObject("DeBatch").AddComponent<DeBatchArea>();
    DistanceCheckArea* square = _scene->CreateGameObject("Square").AddComponent<DistanceCheckArea>();
    deBatch->SetWatchedArea(square);

    // No frame runs between this entry and the exclusion that follows, so the cooldown is still
    // pending when House is put to sleep. The 0.5 s afterwards are two frames, and the cooldown
    // runs out during them.
    Area->TryAddElementToGroup(*Agent, *First);
    // Within the 0.1 s cooldown the agent also enters the de-batch area.
    deBatch->ExcludeObjectFromGroups(*Agent, *square);
    RunSeconds(0.5f);
    EXPECT_TRUE(House->IsSleeping()) << "the cooldown must not clear a de-batch sleep";
    EXPECT_FALSE(House->IsInGroup());
    EXPECT_TRUE(Drawn(*House));
    EXPECT_EQ(Other->ElementsCount(), 1) << "only the first element under the agent sleeps";

    // Inclusion alone brings House back: the agent never left First, so no second entry is needed.
    deBatch->IncludeObjectInGroups(*Agent, *square);
    RunSeconds(0.25f);
    EXPECT_FALSE(House->IsSleeping());
    EXPECT_TRUE(House->IsInGroup());
}
