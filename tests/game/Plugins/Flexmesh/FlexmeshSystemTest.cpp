// The GPU skinning system's CPU side, on a runtime without a renderer: the change queue, the bone store
// after removals, the limits, the release of a destroyed renderer and the bone dual quaternions.
#include "FlexmeshRig.h"

#include "Plugins/Flexmesh/Core/Flexmesh.h"
#include "Plugins/Flexmesh/Core/FlexmeshMorpher.h"

#include "engine/core/Log.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

using namespace VLM::Flexmesh;
using FlexmeshTesting::MakeRig;
using FlexmeshTesting::Rig;
using FlexmeshTesting::RigOptions;

namespace
{

// Without a renderer no frame draws the people, so each test applies the queued changes itself by
// calling UpdateInternals and can look at the queue before and after. The scene belongs to the
// runtime and lives as long as it does.
class FlexmeshSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::RuntimeOptions options;
        options.JobWorkers = 2;
        _runtime = std::make_unique<Engine::Runtime>(options);
        _scene = &_runtime->Scenes().PersistentScene();
    }

    Flexmesh& System() { return Flexmesh::Instance(*_runtime); }
    Rig Make(const std::string& name, int bones = 3)
    {
        RigOptions options;
        options.Bones = bones;
        return MakeRig(*_scene, name, options);
    }
    // Copies the registered renderers in slot order, so that one comparison checks both who is
    // registered and where.
    std::vector<FlexmeshRenderer*> Listed()
    {
        std::vector<FlexmeshRenderer*> out;
        for (FlexmeshRenderer* r : System().Renderers())
            out.push_back(r);
        return out;
    }

    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::Scene* _scene = nullptr;
};

// The queue is consumed from its end, so this order is the reverse of the order of work: additions
// at 2 and 5 with removals at 2 and 5 sort to add 5, add 2, remove 2, remove 5, and are applied
// from remove 5 back to add 5.
TEST(FlexmeshElementChangeComparer, OrdersAdditionsFirstRemovalsAscendingAdditionsDescending)
{
    ElementChangeComparer comparer;
    auto add = [](int i) { return ElementChange{ElementOperationType::Add, i, nullptr}; };
    auto remove = [](int i) { return ElementChange{ElementOperationType::Remove, i, nullptr}; };
    struct Case
    {
        ElementChange x;
        ElementChange y;
        int expected;
    };
    for (const Case& c : {Case{add(3), remove(0), -1}, Case{remove(0), add(3), 1}, Case{remove(2), remove(5), -1},
                          Case{remove(5), remove(2), 1}, Case{add(2), add(5), 1}, Case{add(5), add(2), -1},
                          Case{remove(4), remove(4), 0}, Case{add(4), add(4), 0}})
        EXPECT_EQ(comparer.Compare(c.x, c.y), c.expected)
            << static_cast<int>(c.x.OperationType) << ":" << c.x.Index << " vs " << static_cast<int>(c.y.OperationType)
            << ":" << c.y.Index;
}

// A removal fills its hole with the last renderer, so the highest slot has to go first. Were slot
// 2 emptied first, the renderer of slot 5 would move into it and the removal still queued for slot
// 5 would no longer point at it.
TEST_F(FlexmeshSystemTest, RemovalsApplyFromTheHighestSlotDownBeforeAdditions)
{
    std::vector<Rig> rigs;
    for (int i = 0; i < 6; ++i)
        rigs.push_back(Make(fmt::format("P{}", i)));
    System().UpdateInternals();
    ASSERT_EQ(System().Renderers().Length(), 6);

    rigs[2].Flex->SetEnabled(false);
    Rig late = Make("Late");
    rigs[5].Flex->SetEnabled(false);
    const auto& queue = System().QueuedChanges();
    ASSERT_EQ(queue.size(), 3u);
    // Consumed from the end: slot 5, then slot 2, then the addition.
    EXPECT_EQ(queue[2].OperationType, ElementOperationType::Remove);
    EXPECT_EQ(queue[2].Index, 5);
    EXPECT_EQ(queue[1].Index, 2);
    EXPECT_EQ(queue[0].OperationType, ElementOperationType::Add);

    System().UpdateInternals();
    EXPECT_TRUE(System().QueuedChanges().empty());
    // Slot 5 went first (nothing moved), then slot 4 moved into 2; the newcomer took the last slot.
    EXPECT_EQ(Listed(),
              (std::vector<FlexmeshRenderer*>{rigs[0].Flex, rigs[1].Flex, rigs[4].Flex, rigs[3].Flex, late.Flex}));
    // A moved renderer must learn its new slot (rig 4 now reports 2), since its own later removal
    // is queued under that index.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Listed()[static_cast<size_t>(i)]->ElementIndex(), i);
    EXPECT_FALSE(rigs[2].Flex->AddedToList());
    EXPECT_FALSE(rigs[5].Flex->AddedToList());
}

// The bystander makes a needless move visible: had switching "Stays" off and on caused a real
// removal and addition, it would end up behind the bystander in the final list.
TEST_F(FlexmeshSystemTest, RegisterAndRemoveWithinAFrameCancelEachOther)
{
    Rig stays = Make("Stays");
    Rig bystander = Make("Bystander");
    System().UpdateInternals();

    // Added and removed before the frame: never registered.
    Rig brief = Make("Brief");
    brief.Flex->SetEnabled(false);
    EXPECT_TRUE(System().QueuedChanges().empty());
    // Off and on again: stays where it is.
    stays.Flex->SetEnabled(false);
    stays.Flex->SetEnabled(true);
    EXPECT_TRUE(System().QueuedChanges().empty());
    // Twice on: one addition.
    Rig twice = Make("Twice");
    // Making the rig has already queued its addition, so this is the second request for the same
    // renderer.
    System().RegisterRenderer(*twice.Flex);
    EXPECT_EQ(System().QueuedChanges().size(), 1u);

    System().UpdateInternals();
    EXPECT_EQ(Listed(), (std::vector<FlexmeshRenderer*>{stays.Flex, bystander.Flex, twice.Flex}));
    EXPECT_FALSE(brief.Flex->AddedToList());
}

// Leaving, returning and leaving again must come down to a single removal of slot 1. C then moves
// from slot 2 into 1 and the newcomer takes slot 2, which leaves three people of three bones, 9 in
// all.
TEST_F(FlexmeshSystemTest, APooledPersonLeavingAsAnotherJoinsRemovesNoBystander)
{
    Rig a = Make("A");
    Rig leaving = Make("Leaving");
    Rig c = Make("C");
    System().UpdateInternals();
    leaving.Root->SetActive(false);
    Rig joining = Make("Joining");
    // The pool brings the same person straight back as well.
    leaving.Root->SetActive(true);
    leaving.Root->SetActive(false);
    System().UpdateInternals();
    EXPECT_EQ(Listed(), (std::vector<FlexmeshRenderer*>{a.Flex, c.Flex, joining.Flex}));
    EXPECT_EQ(System().MemoryBlock().Length(), 9);
}

// The renderers have different bone counts, so the move cannot be a plain swap of equal blocks:
// "Third" brings 5 bones to where "First" had 2, and the bones of "Second" have to shift from
// offset 2 to offset 5.
TEST_F(FlexmeshSystemTest, RemovingSlotZeroOfThreeKeepsEveryRenderersBonesContiguous)
{
    Rig first = Make("First", 2);
    Rig second = Make("Second", 3);
    Rig third = Make("Third", 5);
    System().UpdateInternals();
    first.Flex->SetEnabled(false);
    System().UpdateInternals();
    // The matrix jobs write the poses read below, so they have to be finished first.
    System().CompleteJobs();

    ASSERT_EQ(Listed(), (std::vector<FlexmeshRenderer*>{third.Flex, second.Flex}));
    FlexmeshMemoryBlock& block = System().MemoryBlock();
    EXPECT_EQ(block.BonesCounts(), (std::vector<int>{5, 3}));
    EXPECT_EQ(block.Offsets(), (std::vector<int>{0, 5}));
    ASSERT_EQ(block.Length(), 8);
    std::vector<Engine::Transform*> expected(third.Bones);
    expected.insert(expected.end(), second.Bones.begin(), second.Bones.end());
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(block.GlobalBonesArray().Get(k), expected[static_cast<size_t>(k)]) << "bone slot " << k;
        EXPECT_EQ(block.SortedTransforms()[static_cast<size_t>(k)].index, k);
        // The pose the matrix jobs made for the slot is that bone's.
        Engine::Matrix4x4 bind = k < 5 ? third.Flex->BindPoses()[static_cast<size_t>(k)]
                                       : second.Flex->BindPoses()[static_cast<size_t>(k - 5)];
        // Computed afresh from the bone's transform and its own bind pose, so a slot that kept the
        // pose or bind pose of its former bone shows up here.
        DualQuaternion want = BoneDualQuaternion(expected[static_cast<size_t>(k)]->LocalToWorldMatrix(), bind);
        DualQuaternion got = block.GlobalTransformedMatrices()[static_cast<size_t>(k)];
        EXPECT_NEAR(glm::length(got.real - want.real) + glm::length(got.dual - want.dual), 0.0f, 1e-5f);
    }
    // The first bone pair of a renderer holds its offset in the shared bone array, the same 0 and
    // 5 as in Offsets.
    EXPECT_EQ(third.Flex->BonePairs()[0].ElementIndex(), 0);
    EXPECT_EQ(second.Flex->BonePairs()[0].ElementIndex(), 5);
    // The store: one range per renderer in slot order, each with its own triangles, and one material draw.
    const auto& ranges = System().Rendering().Ranges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].VertexStart, 0);
    EXPECT_EQ(ranges[1].VertexStart, third.Flex->SourceMesh()->VertexCount());
    EXPECT_EQ(System().Rendering().Draws().size(), 1u);
    const auto& store = *System().Rendering().Store();
    EXPECT_EQ(store.GetSubMesh(ranges[1].SubMesh).FirstVertex, ranges[1].VertexStart);
    EXPECT_EQ(store.GetSubMesh(ranges[1].SubMesh).IndexCount,
              static_cast<int>(second.Flex->SourceMesh()->GetTriangles(0).size()));
    // The index list holds each triangle twice, once in the material draw and once in its
    // renderer's own submesh. "Third" has 9 quads and "Second" 5, so 54 + 30 = 84 indices are
    // drawn out of 168 stored.
    EXPECT_EQ(store.GetSubMesh(0).IndexCount, static_cast<int>(store.GetAllTriangles().size() / 2));
}

// One renderer more than MaxInstances is made, with a single bone each so that the bone limit
// stays out of play. The refused one must get its skinned renderer back, or nothing would draw it.
TEST_F(FlexmeshSystemTest, RegistrationsPastTheLimitsAreRefusedAndTheSkinnedRendererDrawsAgain)
{
    Engine::LogCapture log;
    std::vector<Rig> rigs;
    for (int i = 0; i < Flexmesh::MaxInstances + 1; ++i)
        rigs.push_back(Make(fmt::format("R{}", i), 1));
    System().UpdateInternals();
    EXPECT_EQ(System().Renderers().Length(), Flexmesh::MaxInstances);
    const Rig& refused = rigs.back();
    EXPECT_FALSE(refused.Flex->AddedToList());
    EXPECT_TRUE(refused.Skinned->IsEnabled());
    EXPECT_FALSE(rigs.front().Skinned->IsEnabled());
    // Names count from 0, so R256 is the 257th renderer.
    EXPECT_TRUE(log.Contains("[Flexmesh] 'R256_Skin' is not GPU skinned"));
}

// "Big" leaves room for exactly two bones. Whichever small rig is added first fills the store to
// the limit, and the other would pass it by two.
TEST_F(FlexmeshSystemTest, ABoneStorePastItsBufferRefusesTheRenderer)
{
    Engine::LogCapture log;
    RigOptions many;
    many.Bones = FlexmeshMemoryBlock::MaxBones - 2;
    // A chain this long would nest the transforms tens of thousands deep.
    many.FlatBones = true;
    Rig big = MakeRig(*_scene, "Big", many);
    Rig fits = Make("Fits", 2);
    Rig over = Make("Over", 2);
    System().UpdateInternals();
    EXPECT_TRUE(big.Flex->AddedToList());
    // Both are bools, so unequal means that one was taken and the other refused, in either order.
    EXPECT_NE(fits.Flex->AddedToList(), over.Flex->AddedToList()) << "exactly one of the two fits";
    EXPECT_EQ(System().MemoryBlock().Length(), FlexmeshMemoryBlock::MaxBones);
    EXPECT_TRUE(log.Contains("bones would pass the 32767"));
}

// Destruction does not wait for UpdateInternals as switching off does: the list loses the renderer
// within the frame, while the bone block and the vertex store are rebuilt at the next update. In
// between, LayoutIsCurrent has to report false.
TEST_F(FlexmeshSystemTest, ADestroyedRendererLeavesAtOnceAndReleasesItsBuffers)
{
    Rig a = Make("A");
    RigOptions face;
    face.BlendShape = true;
    Rig doomed = MakeRig(*_scene, "Doomed", face);
    Rig c = Make("C");
    System().UpdateInternals();
    // Fetched before the destruction, so that the buffer can still be asked about its state once
    // its renderer is gone.
    auto weights = doomed.Flex->Morpher()->WeightsBuffer();
    const int storeVertices = System().Rendering().VertexCount();
    Engine::Object::Destroy(doomed.Root);
    _runtime->Loop().RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(weights->IsValid());
    EXPECT_EQ(Listed(), (std::vector<FlexmeshRenderer*>{a.Flex, c.Flex}));
    EXPECT_FALSE(System().LayoutIsCurrent());
    System().UpdateInternals();
    EXPECT_TRUE(System().LayoutIsCurrent());
    EXPECT_EQ(System().MemoryBlock().Length(), 6);
    EXPECT_EQ(System().Rendering().Ranges().size(), 2u);
    // The three strips have 12 vertices each, so the store shrinks from 36 to 24.
    EXPECT_EQ(System().Rendering().VertexCount(), storeVertices * 2 / 3) << "its range is given back";
}

// The destroyed renderer frees slot 0 and the last one, "Leaving", moves there from slot 2. Its
// queued removal must follow it to slot 0: the list is only two long by then, and the old index
// would miss it.
TEST_F(FlexmeshSystemTest, DestroyingARendererKeepsTheQueuedRemovalOfTheOneMovedIntoItsSlot)
{
    Rig doomed = Make("Doomed");
    Rig stays = Make("Stays");
    Rig leaving = Make("Leaving");
    System().UpdateInternals();
    leaving.Flex->SetEnabled(false); // queued for slot 2
    Engine::Object::Destroy(doomed.Root);
    _runtime->Loop().RunFrame(1.0f / 60.0f); // slot 0 goes at once; "Leaving" moves into it
    System().UpdateInternals();
    EXPECT_EQ(Listed(), (std::vector<FlexmeshRenderer*>{stays.Flex}));
    EXPECT_FALSE(leaving.Flex->AddedToList());
}

// Renderers that share a source material also share one draw material with the keyword set, which
// lets both people go into a single draw. The source stays unchanged, as other renderers may use
// it without GPU skinning.
TEST_F(FlexmeshSystemTest, DrawMaterialsCarryTheKeywordWithoutTouchingTheSourceMaterial)
{
    auto shared = std::make_shared<Engine::Material>(nullptr, "Skin");
    RigOptions options;
    options.Material = shared;
    Rig a = MakeRig(*_scene, "A", options);
    Rig b = MakeRig(*_scene, "B", options);
    ASSERT_TRUE(a.Flex->Material());
    EXPECT_TRUE(a.Flex->Material()->IsKeywordEnabled("DRAWN_BY_FLEXMESH"));
    EXPECT_FALSE(shared->IsKeywordEnabled("DRAWN_BY_FLEXMESH"));
    EXPECT_EQ(a.Flex->Material(), b.Flex->Material());
    System().UpdateInternals();
    EXPECT_EQ(System().Rendering().Draws().size(), 1u);
}

// Two kinds of misuse are told apart: setting a weight on a mesh without any blend shapes throws,
// while an index past the shapes of a mesh that has them is ignored.
TEST_F(FlexmeshSystemTest, InitializationNeedsAWeightedMeshAndBlendShapesNeedShapes)
{
    Engine::LogCapture log;
    Engine::GameObject& bare = _scene->CreateGameObject("Bare");
    auto* flex = bare.AddComponent<FlexmeshRenderer>();
    EXPECT_FALSE(flex->IsInitialized());
    EXPECT_TRUE(log.Contains("[Flexmesh] 'Bare' has no skinned renderer"));

    Rig plain = Make("Plain");
    EXPECT_THROW(plain.Flex->SetBlendShapeWeight(0, 50.0f), std::logic_error);

    RigOptions options;
    options.BlendShape = true;
    Rig face = MakeRig(*_scene, "Face", options);
    ASSERT_TRUE(face.Flex->HasBlendShapes());
    face.Flex->SetBlendShapeWeight(0, 50.0f);
    EXPECT_FLOAT_EQ(face.Flex->Morpher()->BlendShapes()[0].weight, 50.0f);
    // The morpher keeps the weight as asked for, and for the GPU as a share of the shape's frame
    // weight: 50 of 100 gives 0.5.
    EXPECT_FLOAT_EQ(face.Flex->Morpher()->Weights()[0], 0.5f);
    face.Flex->SetBlendShapeWeight(7, 50.0f); // out of range: nothing
    EXPECT_EQ(face.Flex->Morpher()->Weights().size(), 1u);
}

// Skinning with dual quaternions carries rotation and translation only, so the scale of a bone
// must drop out completely. If it leaked into the translation, a scale of 2.5 would stretch the
// bind offset of -1 to -2.5 and move the whole part.
TEST(FlexmeshDualQuaternion, ScaledBonesSkinAsTheUnscaledMatrix)
{
    const Engine::Matrix4x4 bind = glm::translate(Engine::Matrix4x4(1.0f), Engine::Vector3(0.0f, -1.0f, 0.2f));
    const Engine::Quaternion rotation = Engine::Euler(20.0f, 70.0f, -35.0f);
    const Engine::Matrix4x4 unscaled =
        glm::translate(Engine::Matrix4x4(1.0f), Engine::Vector3(3.0f, 1.0f, -2.0f)) * glm::mat4_cast(rotation);
    const DualQuaternion reference = BoneDualQuaternion(unscaled, bind);
    for (Engine::Vector3 scale : {Engine::Vector3(1.0f), Engine::Vector3(2.5f), Engine::Vector3(1.0f, 3.0f, 0.5f)})
    {
        // The scale is multiplied on the right, along the bone's own axes. It lengthens the matrix
        // columns without shearing them, so the rotation can be recovered even from the uneven
        // scale.
        Engine::Matrix4x4 scaled = glm::scale(unscaled, scale);
        DualQuaternion dq = BoneDualQuaternion(scaled, bind);
        EXPECT_NEAR(glm::length(dq.real - reference.real), 0.0f, 1e-5f) << scale.x << "," << scale.y;
        EXPECT_NEAR(glm::length(dq.dual - reference.dual), 0.0f, 1e-5f);
        // TransformPoint needs a unit rotation part, otherwise the points would be scaled again.
        EXPECT_NEAR(glm::length(dq.real), 1.0f, 1e-5f);
        for (Engine::Vector3 p : {Engine::Vector3(0.0f), Engine::Vector3(0.3f, 1.2f, -0.7f)})
        {
            // The expected point comes from plain matrices, so the check does not rest on the dual
            // quaternion code alone.
            Engine::Vector3 want = Engine::MultiplyPoint(unscaled * bind, p);
            EXPECT_NEAR(glm::length(TransformPoint(dq, p) - want), 0.0f, 1e-4f);
        }
    }
}

} // namespace
