// Skinned merges checked the way they are seen: the merged mesh, drawn by one skinned renderer on the
// kept bones, must put every vertex where the separate parts put it, in the pose of the merge and after
// the bones move. Also the bone bookkeeping (shared bones kept once, refusals for missing or foreign
// bones) and the bounds in the root bone's space.
#include "engine/render/RenderFixture.h"

#include "Plugins/VelmoraBatcher/SkinsBatcher.h"
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/math/Quaternion.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Velmora::Batcher;
using Engine::Vector3;
using BoneList = std::vector<Engine::Ref<Engine::Transform>>;

namespace
{

// Builds a 0.2 by 0.2 quad of four vertices, counter to a corner at `at`: 0 is the corner itself,
// 1 lies to its right, 2 is diagonal and 3 is above. Weights go one per vertex in that order,
// which is what lets a test look up a given influence by number. Both lists may be empty, for a
// part without bones.
std::shared_ptr<Engine::Mesh> SkinQuad(const char* name, std::vector<Engine::BoneWeight> weights,
                                       std::vector<Engine::Matrix4x4> bindPoses, Vector3 at = {0, 0, 0})
{
    auto mesh = std::make_shared<Engine::Mesh>(name);
    mesh->SetVertices({at, at + Vector3(0.2f, 0, 0), at + Vector3(0.2f, 0.2f, 0), at + Vector3(0, 0.2f, 0)});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetTangents({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    const int tri[] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(tri);
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindPoses(std::move(bindPoses));
    return mesh;
}

// One vertex's influence: `w` on the first bone and the rest on the second, so the weights add up
// to 1. On(0, 1, 0.25f) gives a quarter to bone 0 and three quarters to bone 1. With the default
// `w` the second slot has weight 0, so its index may even be out of range, which one refusal case
// relies on.
Engine::BoneWeight On(int bone, int second = 0, float w = 1.0f)
{
    Engine::BoneWeight b;
    b.BoneIndex = {bone, second, 0, 0};
    b.Weight = {w, 1.0f - w, 0, 0};
    return b;
}

} // namespace

class SkinnedMergeTest : public RenderTesting::RenderFixture
{
protected:
    // Root at (10, 0, 0), an upper bone one unit above it, a side bone one unit to its right.
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below already use its scene and
        // assets.
        RenderFixture::SetUp();
        Material = Toon({1.0f, 0.5f, 0.0f, 1.0f});
        root = &_scene->CreateGameObject("Root").GetTransform();
        root->SetPosition({10, 0, 0});
        upper = &_scene->CreateGameObject("Upper").GetTransform();
        upper->SetParent(root);
        upper->SetLocalPosition({0, 1, 0});
        side = &_scene->CreateGameObject("Side").GetTransform();
        side->SetParent(root);
        side->SetLocalPosition({1, 0, 0});
        // The order is relied on throughout as bone numbers: 0 is the root, 1 the upper bone, 2
        // the side bone. Reordering the list would change what On(1) and the expected indices
        // mean.
        bones = {root, upper, side};
    }

    // Bind poses of the rig as it stands: mesh space is the root's space.
    std::vector<Engine::Matrix4x4> Binds(const BoneList& of) const
    {
        // Each pose takes a mesh-space point through the root into the world and then into the
        // bone. For the upper bone, mesh point (0, 0, 0) becomes world (10, 0, 0) and then (0, -1,
        // 0) in the bone. The rig is read at the time of the call, so this belongs before Pose().
        std::vector<Engine::Matrix4x4> out;
        for (const auto& b : of)
            out.push_back(b->WorldToLocalMatrix() * root->LocalToWorldMatrix());
        return out;
    }

    // Makes a skinned renderer under the root, with the root as its root bone. The bone list must
    // be in the order the mesh's weights and bind poses use. A null mesh with an empty list makes
    // the blank target that SkinsBatcher later fills with a merge.
    Engine::SkinnedMeshRenderer& Skinned(const char* name, std::shared_ptr<Engine::Mesh> mesh, BoneList of)
    {
        Engine::GameObject& go = _scene->CreateGameObject(name);
        go.GetTransform().SetParent(root, false);
        auto* r = go.AddComponent<Engine::SkinnedMeshRenderer>();
        r->SetSharedMesh(std::move(mesh));
        r->SetBones(std::move(of));
        r->SetRootBone(root);
        r->SetSharedMaterial(Material);
        return *r;
    }

    // A material whose look a vertex colour carries, as the people's are.
    std::shared_ptr<Engine::Material> Toon(const Engine::Color& color, const char* shader = "Ultimate Celshadra/Toon")
    {
        // The colour goes into _BaseColor, the value the baking test expects to find again in the
        // merged vertices. The shader name is a parameter so that a test can ask for a material
        // the batcher has to leave out.
        auto material = std::make_shared<Engine::Material>(Assets().FindShader(shader), "Test");
        material->SetColor("_BaseColor", color);
        return material;
    }

    // Skins the vertices on the CPU in the rig's current pose. It works for disabled renderers
    // too, so parts can still be compared after the batcher has switched them off. Normals are
    // computed but dropped: the comparisons cover positions only.
    std::vector<Vector3> World(const Engine::SkinnedMeshRenderer& r) const
    {
        std::vector<Vector3> p, n;
        r.GetWorldVertices(p, n);
        return p;
    }

    // Moves the rig away from its bind pose: the whole person steps and turns, the upper bone bends.
    void Pose()
    {
        // These are absolute values, not steps, so a second call leaves the rig where the first
        // put it. The loops that call this at the end of each round therefore check the bind pose
        // in round 0 and this pose in round 1.
        root->SetPosition({12, 1, -3});
        root->SetRotation(Engine::Euler({0, 90, 0}));
        upper->SetLocalRotation(Engine::Euler({40, 0, 10}));
    }

    // Runs whole frames of simulated time, so delays pass without waiting. The small margin
    // absorbs rounding in the summed `t`: for 0.3 seconds it runs at 0, 0.1 and 0.2, and a sum
    // that ended a hair under 0.3 would not add a fourth frame.
    void RunSeconds(float seconds, float step = 0.1f)
    {
        for (float t = 0; t < seconds - 1e-4f; t += step)
        {
            // The clock moves before the frame runs, and by the same step, so code reading the
            // clock and code given the frame's step agree on the time.
            _clock.Advance(step);
            _runtime->Loop().RunFrame(step);
        }
    }

    static void ExpectNear(const std::vector<Vector3>& a, const std::vector<Vector3>& b)
    {
        // The sizes must match before the loop, which indexes `b` by the length of `a`. A failed
        // ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(glm::length(a[i] - b[i]), 1e-4f) << "vertex " << i;
    }

    std::shared_ptr<Engine::Material> Material;
    // Plain pointers into objects the scene owns; nothing here frees them. The `bones` list holds
    // the same three transforms as Engine::Ref.
    Engine::Transform* root = nullptr;
    Engine::Transform* upper = nullptr;
    Engine::Transform* side = nullptr;
    BoneList bones;
};

TEST_F(SkinnedMergeTest, PartsOnOneSkeletonMergeIntoOneThatDrawsTheSame)
{
    // Body and shirt share the rig (as separate bone lists); the shirt lists only two of its bones.
    auto& body = Skinned("SkinMesh", SkinQuad("Body", {On(0), On(1), On(1, 0, 0.5f), On(2)}, Binds(bones)), bones);
    // The shirt numbers its own bones: its 0 is the upper bone and its 1 the side bone, while the
    // body calls them 1 and 2. The merge has to renumber the shirt's weights, or its vertices
    // would follow the root and the upper bone.
    BoneList shirtBones = {upper, side};
    auto& shirt =
        Skinned("Shirt", SkinQuad("Shirt", {On(0), On(1), On(0, 1, 0.25f), On(0)}, Binds(shirtBones)), shirtBones);
    Engine::SkinnedMeshRenderer* parts[] = {&body, &shirt};
    BoneList kept;
    // Vertices are laid out in the order of `parts`, so 0 to 3 are the body and 4 to 7 the shirt.
    // The checks below and the expected positions depend on that order.
    const std::shared_ptr<Engine::Mesh> merged = VMBatcher::CreateSingleSkinnedBatch(parts, *root, kept);
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(kept.size(), 3u) << "shared bones are kept once";
    EXPECT_EQ(merged->VertexCount(), 8);
    EXPECT_EQ(merged->GetAllTriangles().size(), 12u);
    EXPECT_EQ(merged->GetBindPoses().size(), 3u);
    // The shirt's bone 0 is the upper bone, kept as bone 1.
    EXPECT_EQ(merged->GetBoneWeights()[4].BoneIndex[0], 1);
    // Vertex 5 is the shirt's second, weighted to its bone 1, the side bone, which is bone 2 in
    // the kept list.
    EXPECT_EQ(merged->GetBoneWeights()[5].BoneIndex[0], 2);
    // Bounds are in the root's space: around the rig, not ten units off at its world position.
    EXPECT_LT(glm::length(merged->GetBounds().center), 1.0f);

    // The merged weights index `kept`, so the renderer must be given that list and not one of the
    // parts' own.
    auto& shown = Skinned("Merged", merged, kept);
    for (int posed = 0; posed < 2; ++posed)
    {
        // The separate parts are skinned afresh each round, so the expected positions move with
        // the rig. They are joined body first, to match the merged vertex order.
        std::vector<Vector3> expected = World(body);
        const std::vector<Vector3> shirtWorld = World(shirt);
        expected.insert(expected.end(), shirtWorld.begin(), shirtWorld.end());
        ExpectNear(World(shown), expected);
        Pose();
    }
}

TEST_F(SkinnedMergeTest, BonesAreMatchedByTheirWholeBindPoseOrName)
{
    // A second object named "Upper" at the side bone's place: a different bone with a different pose.
    Engine::Transform* twin = &_scene->CreateGameObject("Upper").GetTransform();
    // The twin shares its name with the upper bone and its position with the side bone, so neither
    // name nor place alone tells which bone it is.
    twin->SetParent(root);
    twin->SetLocalPosition({1, 0, 0});
    const auto a = SkinQuad("A", {On(0), On(0), On(0), On(0)}, {Engine::Matrix4x4(1.0f)});
    const auto b = SkinQuad("B", {On(0), On(0), On(0), On(0)}, {glm::translate(Engine::Matrix4x4(1.0f), {0, -1, 0})});
    const std::shared_ptr<Engine::Mesh> meshes[] = {a, b};
    const Engine::Matrix4x4 matrices[] = {Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f)};
    const BoneList all = {upper, twin};
    // Bones and poses come as one flat list for all meshes, and each offset says where a mesh's
    // share begins. Bone 0 of B is therefore entry 0 + 1 = 1, the twin.
    const int offsets[] = {0, 1};
    const Engine::Matrix4x4 poses[] = {a->GetBindPoses()[0], b->GetBindPoses()[0]};
    BoneList kept;
    // The same `kept` is passed to call after call and its size goes 2, 1, 2, 1, so a successful
    // merge replaces the list's contents instead of adding to them.
    ASSERT_NE(VMBatcher::CreateSingleSkinnedBatch(meshes, matrices, all, offsets, poses, *root, kept,
                                                  SkinnedBatchSortingMode::BindPose),
              nullptr);
    EXPECT_EQ(kept.size(), 2u) << "poses differ";
    // Matching by name folds the two bones called "Upper" into one although their poses differ, so
    // both parts then hang on a single bone.
    ASSERT_NE(VMBatcher::CreateSingleSkinnedBatch(meshes, matrices, all, offsets, poses, *root, kept,
                                                  SkinnedBatchSortingMode::Name),
              nullptr);
    EXPECT_EQ(kept.size(), 1u) << "names are equal";
    // Two bones whose poses are bit-identical stay two: each part follows its own bone.
    const Engine::Matrix4x4 same[] = {poses[0], poses[0]};
    ASSERT_NE(VMBatcher::CreateSingleSkinnedBatch(meshes, matrices, all, offsets, same, *root, kept,
                                                  SkinnedBatchSortingMode::BindPose),
              nullptr);
    EXPECT_EQ(kept.size(), 2u);
    // One bone listed twice with one pose is one bone.
    const BoneList twice = {upper, upper};
    auto one = VMBatcher::CreateSingleSkinnedBatch(meshes, matrices, twice, offsets, same, *root, kept,
                                                   SkinnedBatchSortingMode::BindPose);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(kept.size(), 1u);
    // Vertex 7 is the last one of B. Its flat bone entry was 1, but that entry repeats entry 0, so
    // its index must be rewritten to the one kept bone.
    EXPECT_EQ(one->GetBoneWeights()[7].BoneIndex[0], 0);
    // A value that is neither of the two modes used above is answered with an exception, unlike
    // parts that cannot be merged, which give a null result.
    EXPECT_THROW(VMBatcher::CreateSingleSkinnedBatch(meshes, matrices, all, offsets, poses, *root, kept,
                                                     static_cast<SkinnedBatchSortingMode>(2)),
                 std::out_of_range);
}

TEST_F(SkinnedMergeTest, PartsThatCannotBeMergedAsTheyStandAreRefused)
{
    const Engine::Matrix4x4 matrices[] = {Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f)};
    const Engine::Matrix4x4 poses[] = {Engine::Matrix4x4(1.0f), glm::translate(Engine::Matrix4x4(1.0f), {0, -1, 0})};
    const int offsets[] = {0, 1};
    Engine::Transform* gone = &_scene->CreateGameObject("Gone").GetTransform();
    // The list is filled while the object still exists, then the object is destroyed and a frame
    // is run, so the merge meets an entry whose bone has gone and not one that was null from the
    // start.
    const BoneList withGone = {upper, gone};
    Engine::Object::Destroy(&gone->GetGameObject());
    RunFrame();
    // Each case varies only the second part: `second` holds its weights, `missingBone` swaps its
    // bone for the destroyed one, and `merges` says whether a mesh is expected.
    struct Case
    {
        const char* what;
        std::vector<Engine::BoneWeight> second;
        bool missingBone;
        bool merges;
    };
    // B has one bone, at flat entry 1. Index 1 in B would read entry 2, past the list. Index -1
    // would give 1 - 1 = 0, a perfectly valid entry that belongs to A, so the range has to be
    // checked against the part and not the flat list. Slot 5 in the fourth case has weight 0 and
    // must not cause a refusal.
    const Case cases[] = {
        {"an influence past the part's bones", {On(0), On(1), On(0), On(0)}, false, false},
        {"a negative bone index with weight", {On(-1), On(0), On(0), On(0)}, false, false},
        {"leaning on a destroyed bone", {On(0), On(0), On(0), On(0)}, true, false},
        {"an unused slot past the bones", {On(0, 5, 1.0f), On(0), On(0), On(0)}, false, true},
        {"no influences at all: follows its first bone", {}, false, true},
    };
    for (const Case& c : cases)
    {
        const auto a = SkinQuad("A", {On(0), On(0), On(0), On(0)}, {poses[0]});
        const auto b = SkinQuad("B", c.second, {poses[1]});
        const std::shared_ptr<Engine::Mesh> meshes[] = {a, b};
        const BoneList all = c.missingBone ? withGone : BoneList{upper, side};
        // The list starts with one entry so that a refused merge can be seen to have neither
        // cleared nor extended it.
        BoneList kept = {root};
        const auto merged = VMBatcher::CreateSingleSkinnedBatch(meshes, matrices, all, offsets, poses, *root, kept,
                                                                SkinnedBatchSortingMode::BindPose);
        EXPECT_EQ(merged != nullptr, c.merges) << c.what;
        if (!c.merges)
            EXPECT_EQ(kept.size(), 1u) << c.what << ": the caller's list is left alone";
        else
        {
            ASSERT_NE(merged, nullptr);
            // Vertex 4 is B's first. In both merging cases it must end up wholly on the side bone,
            // kept as 1, whether the weight was given or filled in for a part with no influences.
            const Engine::BoneWeight& w = merged->GetBoneWeights()[4];
            EXPECT_EQ(w.BoneIndex[0], 1) << c.what;
            EXPECT_EQ(w.Weight[0], 1.0f) << c.what;
        }
    }
    // A missing bone nobody leans on is simply not kept.
    const auto a = SkinQuad("A", {On(0), On(0), On(0), On(0)}, {poses[0]});
    // Two bind poses give B two bones, flat entries 1 and 2, and entry 2 is the destroyed one. B's
    // weights all name its bone 0, so the merge goes through and keeps just the upper and side
    // bones.
    const auto b = SkinQuad("B", {On(0), On(0), On(0), On(0)}, {poses[1], poses[0]});
    const std::shared_ptr<Engine::Mesh> meshes[] = {a, b};
    const BoneList all = {upper, side, withGone[1]};
    const Engine::Matrix4x4 three[] = {poses[0], poses[1], Engine::Matrix4x4(2.0f)};
    BoneList kept;
    EXPECT_NE(VMBatcher::CreateSingleSkinnedBatch(meshes, matrices, all, offsets, three, *root, kept,
                                                  SkinnedBatchSortingMode::BindPose),
              nullptr);
    EXPECT_EQ(kept.size(), 2u);
}

TEST_F(SkinnedMergeTest, MissingColourAndChannelsAreFilledPerChannel)
{
    auto a = SkinQuad("A", {On(0), On(0), On(0), On(0)}, {Engine::Matrix4x4(1.0f)});
    a->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    auto b = SkinQuad("B", {On(0), On(0), On(0), On(0)}, {Engine::Matrix4x4(1.0f)});
    // Only channel 1 is set, and SkinQuad sets no UVs at all, so a merge that packed the used
    // channels together would move these values to channel 0.
    b->SetUVs(1, std::vector<Engine::Vector2>{{0.5f, 0.25f}, {0, 0}, {0, 0}, {0, 0}});
    auto& ra = Skinned("A", a, {upper});
    auto& rb = Skinned("B", b, {upper});
    Engine::SkinnedMeshRenderer* parts[] = {&ra, &rb};
    BoneList kept;
    const auto merged = VMBatcher::CreateSingleSkinnedBatch(parts, *root, kept);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetColors()[0], Engine::Color(1, 0, 0, 1));
    // Vertex 4 is the first of B, which has no colours. The gap is filled with zeros, not white,
    // and A's missing UVs are filled with zeros likewise.
    EXPECT_EQ(merged->GetColors()[4], Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(merged->GetUVs(1)[0], Engine::Vector2(0, 0));
    EXPECT_EQ(merged->GetUVs(1)[4], Engine::Vector2(0.5f, 0.25f)) << "the channel stays the channel";
}

TEST_F(SkinnedMergeTest, PlainPartsRideTheNearestBoneWhereverItIs)
{
    // The body goes in as the mesh to extend: its four vertices stay at the front, and the plain
    // parts are appended in list order.
    auto& body = Skinned("SkinMesh", SkinQuad("Body", {On(0), On(1), On(1), On(2)}, Binds(bones)), bones);
    // A hat on the upper bone (nearest to it), a watch near the side bone; both rigid children of their bone.
    Engine::MeshRenderer& hat = MakePrimitive(Engine::PrimitiveType::Cube, {10, 1.3f, 0}, Material, 0.3f);
    hat.GetTransform().SetParent(upper);
    hat.GetTransform().SetRotation(Engine::Euler({0, 30, 0}));
    // The watch sits 0.2 from the side bone and 1.2 from the root; the hat is 0.3 from the upper
    // bone and 1.3 from the root. Each is parented to its nearest bone, so the separate part moves
    // exactly as the merged one should.
    Engine::MeshRenderer& watch = MakePrimitive(Engine::PrimitiveType::Cube, {11.2f, 0, 0}, Material, 0.1f);
    watch.GetTransform().SetParent(side);
    Engine::MeshRenderer* plain[] = {&hat, &watch};
    BoneList kept;
    const auto merged = VMBatcher::AttachRegularMeshesToSkinned(body, plain, *root, kept);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(kept, bones) << "the skeleton is the body's, unchanged";
    // No bind pose is added for the plain parts, so their vertices have to be brought into the
    // body's mesh space for the existing poses to put them in the right place.
    EXPECT_EQ(merged->GetBindPoses(), body.SharedMesh()->GetBindPoses());
    const int cube = hat.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->VertexCount();
    ASSERT_EQ(merged->VertexCount(), 4 + 2 * cube);
    const Engine::BoneWeight& onHat = merged->GetBoneWeights()[4];
    // The bone number is repeated in all four slots, but only the first has weight, so the part
    // follows one bone rigidly.
    EXPECT_EQ(onHat.BoneIndex, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(onHat.Weight, (std::array<float, 4>{1, 0, 0, 0}));
    EXPECT_EQ(merged->GetBoneWeights()[static_cast<size_t>(4 + cube)].BoneIndex[0], 2);

    auto& shown = Skinned("Merged", merged, kept);
    // Reads the transform when called, so after Pose() it gives the place the rigid part has been
    // carried to.
    auto plainWorld = [](const Engine::MeshRenderer& r)
    {
        std::vector<Vector3> out;
        for (const Vector3& v : r.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->GetVertices())
            out.push_back(Vector3(r.GetTransform().LocalToWorldMatrix() * Engine::Vector4(v, 1)));
        return out;
    };
    for (int posed = 0; posed < 2; ++posed)
    {
        std::vector<Vector3> expected = World(body);
        for (const Engine::MeshRenderer* r : plain)
        {
            const std::vector<Vector3> w = plainWorld(*r);
            expected.insert(expected.end(), w.begin(), w.end());
        }
        ExpectNear(World(shown), expected);
        Pose();
    }
}

TEST_F(SkinnedMergeTest, ConvertedPlainMeshFollowsItsBone)
{
    Engine::MeshRenderer& hat = MakePrimitive(Engine::PrimitiveType::Cube, {10.2f, 1.4f, 0}, Material, 0.3f);
    hat.GetGameObject().SetName("Hat");
    const std::shared_ptr<Engine::Mesh> original = hat.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh();
    original->SetName("Hat");
    hat.GetTransform().SetParent(upper);
    const Engine::Transform* chosen = nullptr;
    // This form picks the nearest bone itself and reports it through `chosen`. The hat is about
    // 0.45 from the upper bone and 1.41 from the root.
    const auto copy = VMBatcher::ConvertToSkinnedMeshSlow(*original, bones, hat.GetTransform(), chosen);
    EXPECT_EQ(chosen, upper);
    EXPECT_EQ(copy->GetName(), "Hat_Skinned");
    EXPECT_EQ(copy->GetBoneWeights().size(), static_cast<size_t>(original->VertexCount()));
    ASSERT_EQ(copy->GetBindPoses().size(), 1u);
    // The copy has a single bind pose and its weights index that one bone, so the renderer gets a
    // list of just the chosen bone, not the whole rig.
    auto& shown = Skinned("HatSkinned", copy, {upper});
    for (int posed = 0; posed < 2; ++posed)
    {
        std::vector<Vector3> expected;
        for (const Vector3& v : original->GetVertices())
            expected.push_back(Vector3(hat.GetTransform().LocalToWorldMatrix() * Engine::Vector4(v, 1)));
        ExpectNear(World(shown), expected);
        Pose();
    }
    // With no bone left to choose, the mesh's own transform is its bone.
    const BoneList none = {nullptr};
    // Only the reported bone matters here, so the returned copy is dropped.
    VMBatcher::ConvertToSkinnedMeshSlow(*original, none, hat.GetTransform(), chosen);
    EXPECT_EQ(chosen, &hat.GetTransform());
}

TEST(SkinnedMergeUnits, NearestBoneAndNameKeys)
{
    // The first of two equally near bones wins; missing entries are skipped; none gives -1.
    Engine::Transform* none = nullptr;
    const BoneList empty = {none};
    EXPECT_EQ(VMBatcher::FindClosestBone(empty, {0, 0, 0}), -1);
    // The hashes are pinned to exact 32-bit values, so a change in how a name is hashed shows up
    // here.
    EXPECT_EQ(VMBatcher::HashManaged(""), 0x02cc5d05u);
    EXPECT_EQ(VMBatcher::HashManaged("Hips"), 0x580f3780u);
    EXPECT_EQ(VMBatcher::HashManaged("Spine_Upper_Long_Name"), 0xf3d6799du);
}

TEST_F(SkinnedMergeTest, NearestBoneTiesGoToTheFirst)
{
    // Upper (0,1,0) and side (1,0,0) from the root are equally far from (1,1,0).
    EXPECT_EQ(VMBatcher::FindClosestBone(bones, {11, 1, 0}), 1);
    const BoneList swapped = {side, upper};
    EXPECT_EQ(VMBatcher::FindClosestBone(swapped, {11, 1, 0}), 0);
    const BoneList holed = {nullptr, side};
    // The result is an index into the list as given, so a skipped null still counts: the side bone
    // is 1, not 0.
    EXPECT_EQ(VMBatcher::FindClosestBone(holed, {10, 0, 0}), 1);
}

TEST_F(SkinnedMergeTest, SkinsBatcherSwapsEachLevelForItsMergeAfterTheDelays)
{
    // Level 0: hair listed before the body, the body with two shapes, a hat, and eyes switched off (far
    // people drop them). Level 1: the body alone.
    auto& hair = Skinned("Hair", SkinQuad("Hair", {On(1), On(1), On(1), On(1)}, Binds(bones), {0, 1.5f, 0}), bones);
    auto bodyMesh = SkinQuad("Body", {On(0), On(1), On(1), On(2)}, Binds(bones));
    // Each shape moves one vertex, Blink vertex 0 and Smile vertex 1, so a shape that lands on the
    // wrong vertices after the merge can be told.
    bodyMesh->AddBlendShapeFrame("Blink", 100.0f, {{0, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    bodyMesh->AddBlendShapeFrame("Smile", 100.0f, {{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    auto& body = Skinned("SkinMesh", bodyMesh, bones);
    auto& far = Skinned("SkinMesh", bodyMesh, bones);
    Engine::MeshRenderer& hat = MakePrimitive(Engine::PrimitiveType::Cube, {10, 1.3f, 0}, Material, 0.3f);
    hat.GetTransform().SetParent(upper);
    Engine::MeshRenderer& eyes = MakePrimitive(Engine::PrimitiveType::Sphere, {10, 1.5f, 0}, Material, 0.1f);
    eyes.GetGameObject().SetActive(false);
    auto& merged0 = Skinned("Merged0", nullptr, {});
    auto& merged1 = Skinned("Merged1", nullptr, {});

    auto* batcher = _scene->CreateGameObject("Person").AddComponent<SkinsBatcher>();
    batcher->rootBone = root;
    // Levels and merged renderers are paired by position: level 0 goes to the first target and
    // level 1 to the second, so the two lists must be in the same order.
    batcher->levels = {{{&hair, &body, &hat, &eyes}}, {{&far}}};
    batcher->batchedSkinnedMeshes = {&merged0, &merged1};
    // With two levels the swap falls between 3.9 and 4.2 seconds of simulated time. Checking on
    // both sides of it shows that no level is swapped ahead of the others.
    RunSeconds(3.9f);
    EXPECT_TRUE(body.IsEnabled()) << "the parts show until every level is merged";
    EXPECT_FALSE(merged0.IsEnabled());
    EXPECT_FALSE(batcher->IsMerged());
    RunSeconds(0.3f);
    ASSERT_TRUE(batcher->IsMerged());
    EXPECT_TRUE(merged0.IsEnabled());
    EXPECT_TRUE(merged1.IsEnabled());
    EXPECT_FALSE(body.IsEnabled());
    EXPECT_FALSE(hat.IsEnabled());
    ASSERT_NE(merged0.SharedMesh(), nullptr);
    const Engine::Mesh& mesh = *merged0.SharedMesh();
    const int cube = hat.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->VertexCount();
    EXPECT_EQ(mesh.VertexCount(), 8 + cube) << "the switched-off eyes stay out";

    // The body leads the merged vertices, so its shapes land on its own vertices.
    ASSERT_EQ(mesh.BlendShapeCount(), 2);
    EXPECT_EQ(mesh.GetBlendShapeName(0), "Blink");
    EXPECT_EQ(mesh.GetBlendShape(0).Frames[0].DeltaVertices[0], Vector3(0, 0.1f, 0));
    // Vertex 5 is the hair's second vertex. Had the hair led, the body's vertex 1 would sit there
    // and carry Smile's (0.1, 0, 0) instead of zero.
    EXPECT_EQ(mesh.GetBlendShape(1).Frames[0].DeltaVertices[5], Vector3(0.0f));

    // Drawn as the parts were, posed and blinking: body, then hair, then the hat.
    body.SetBlendShapeWeight(0, 100.0f);
    // The weight is set on both renderers, since the separate body is the reference for the merged
    // mesh. 100 is the weight of the shape's frame, so the full offset applies.
    merged0.SetBlendShapeWeight(0, 100.0f);
    Pose();
    std::vector<Vector3> expected = World(body);
    for (const Vector3& v : World(hair))
        expected.push_back(v);
    for (const Vector3& v : hat.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->GetVertices())
        expected.push_back(Vector3(hat.GetTransform().LocalToWorldMatrix() * Engine::Vector4(v, 1)));
    ExpectNear(World(merged0), expected);
}

TEST_F(SkinnedMergeTest, SkinsBatcherLeavesThePartsWhenALevelCannotBeMerged)
{
    // The second vertex leans on bone 7 of a rig with three, so the level cannot be merged.
    auto& body = Skinned("SkinMesh", SkinQuad("Body", {On(0), On(7), On(0), On(0)}, Binds(bones)), bones);
    auto& merged0 = Skinned("Merged0", nullptr, {});
    auto* batcher = _scene->CreateGameObject("Person").AddComponent<SkinsBatcher>();
    batcher->rootBone = root;
    batcher->levels = {{{&body}}};
    batcher->batchedSkinnedMeshes = {&merged0};
    // Four seconds is longer than a single level needs; the baking test below sees its one level
    // merged within 3.5. The parts still showing here is thus a refusal and not a merge yet to
    // come.
    RunSeconds(4.0f);
    EXPECT_FALSE(batcher->IsMerged());
    EXPECT_TRUE(body.IsEnabled());
    EXPECT_FALSE(merged0.IsEnabled());
}

TEST_F(SkinnedMergeTest, SkinsBatcherBakesEachPartsColourIntoItsVerticesAndLeavesOutWhatAColourCannotCarry)
{
    // A face-like part without bones (drawn where its transform is) with two sub-meshes in two colours, a
    // vertex colour of its own on vertex 1; a red hat; a strand of hair whose shader a colour cannot carry.
    auto faceMesh = SkinQuad("Face", {}, {});
    // The two triangles share vertices 0 and 2, while 1 belongs only to the first sub-mesh and 3
    // only to the second. The colour checks use 1 and 3, where just one material applies.
    faceMesh->SetSubMeshCount(2);
    const int first[] = {0, 1, 2};
    const int second[] = {0, 2, 3};
    faceMesh->SetTriangles(first, 0);
    faceMesh->SetTriangles(second, 1);
    faceMesh->SetColors({{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    faceMesh->AddBlendShapeFrame("BlinkLeft", 100.0f, {{0, -0.05f, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    auto& face = Skinned("Face", faceMesh, {});
    face.GetTransform().SetParent(upper, false);
    // One material per sub-mesh, in order: the first colours triangle 0, 1, 2 and the second
    // triangle 0, 2, 3.
    face.SetSharedMaterials({Toon({0.8f, 0.6f, 0.4f, 1}), Toon({0.1f, 0.1f, 0.1f, 1})});
    face.SetBlendShapeWeight(0, 100.0f); // shut at the merge
    Engine::MeshRenderer& hat = MakePrimitive(Engine::PrimitiveType::Cube, {10, 1.3f, 0}, Toon({1, 0, 0, 1}), 0.3f);
    hat.GetTransform().SetParent(upper);
    Engine::MeshRenderer& hair =
        MakePrimitive(Engine::PrimitiveType::Sphere, {10, 1.4f, 0}, Toon({1, 1, 0, 1}, "Hair"));
    auto& merged = Skinned("Merged", nullptr, {});
    auto* batcher = _scene->CreateGameObject("Person").AddComponent<SkinsBatcher>();
    batcher->rootBone = root;
    batcher->levels = {{{&face, &hat, &hair}}};
    batcher->batchedSkinnedMeshes = {&merged};
    RunSeconds(3.5f);
    ASSERT_TRUE(batcher->IsMerged());
    const Engine::Mesh& mesh = *merged.SharedMesh();
    const int cube = hat.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->VertexCount();
    ASSERT_EQ(mesh.VertexCount(), 4 + cube) << "the hair stays out";
    const std::vector<Engine::Color>& colours = mesh.GetColors();
    // Vertex 1 is (0.8, 0.6, 0.4) times its own 0.5, which gives (0.4, 0.3, 0.2). Halving loses
    // nothing in floating point, so an exact comparison holds.
    EXPECT_EQ(colours[1], Engine::Color(0.4f, 0.3f, 0.2f, 1)) << "its sub-mesh's colour times its own";
    EXPECT_EQ(colours[3], Engine::Color(0.1f, 0.1f, 0.1f, 1));
    for (int v = 4; v < mesh.VertexCount(); ++v)
        EXPECT_EQ(colours[static_cast<size_t>(v)], Engine::Color(1, 0, 0, 1)) << "hat vertex " << v;
    EXPECT_TRUE(hair.IsEnabled()) << "a part left out keeps its own renderer";
    EXPECT_FALSE(hat.IsEnabled());
    EXPECT_FALSE(face.IsEnabled());
    // The shape is looked up by name in the merged mesh, whose numbering need not be the face's
    // own.
    EXPECT_EQ(merged.GetBlendShapeWeight(mesh.GetBlendShapeIndex("BlinkLeft")), 100.0f) << "the eye stays shut";

    // Drawn where the parts were, face shut, after the rig moves.
    Pose();
    std::vector<Vector3> expected = World(face);
    for (const Vector3& v : hat.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh()->GetVertices())
        expected.push_back(Vector3(hat.GetTransform().LocalToWorldMatrix() * Engine::Vector4(v, 1)));
    ExpectNear(World(merged), expected);
}

TEST_F(SkinnedMergeTest, UnmergeBringsThePartsBackAndAHeldPersonMergesAgainWhenReleased)
{
    auto& body = Skinned("Body", SkinQuad("Body", {On(0), On(1), On(1), On(2)}, Binds(bones)), bones);
    auto& farBody = Skinned("FarBody", SkinQuad("Far", {On(0), On(0), On(0), On(0)}, Binds(bones)), bones);
    farBody.SetEnabled(false); // its band is not the one shown
    Engine::MeshRenderer& tooth = MakePrimitive(Engine::PrimitiveType::Cube, {10, 1.3f, 0}, Material, 0.05f);
    auto& merged0 = Skinned("Merged0", nullptr, {});
    auto& merged1 = Skinned("Merged1", nullptr, {});
    auto* batcher = _scene->CreateGameObject("Person").AddComponent<SkinsBatcher>();
    batcher->rootBone = root;
    batcher->levels = {{{&body, &tooth}}, {{&farBody}}};
    batcher->batchedSkinnedMeshes = {&merged0, &merged1};
    int swaps = 0;
    // The connection is declared after the counter it captures, so it is released first and no
    // callback can reach a counter that has gone.
    Engine::ScopedConnection watch = batcher->OnMergeChanged.Subscribe([&] { ++swaps; });
    RunSeconds(4.5f);
    ASSERT_TRUE(batcher->IsMerged());
    EXPECT_TRUE(merged0.IsEnabled());
    EXPECT_FALSE(merged1.IsEnabled()) << "shown as its level was";
    // While merged, choosing a band shows that level's merged renderer and hides the other; -1
    // hides both.
    batcher->ShowBand(1);
    EXPECT_FALSE(merged0.IsEnabled());
    EXPECT_TRUE(merged1.IsEnabled());
    batcher->ShowBand(-1);
    EXPECT_FALSE(merged1.IsEnabled());

    batcher->Hold(); // a look the merged mesh cannot show begins
    EXPECT_FALSE(batcher->IsMerged());
    // Hold unmerges at once, without a frame. Each part goes back to the state it had before the
    // swap, so the body shows although the last band chosen was -1.
    EXPECT_TRUE(body.IsEnabled());
    EXPECT_TRUE(tooth.IsEnabled());
    EXPECT_FALSE(farBody.IsEnabled()) << "what was off before the swap stays off";
    EXPECT_FALSE(merged0.IsEnabled());
    batcher->ShowBand(0);
    EXPECT_FALSE(merged0.IsEnabled()) << "no band shows a merged renderer while unmerged";
    // Longer than the 4.5 seconds the first merge was given, so it is the hold, and not a delay
    // still running, that keeps the parts apart.
    RunSeconds(5.0f);
    EXPECT_FALSE(batcher->IsMerged()) << "held";

    // The tooth breaks off while held; the release merges the person as it now stands.
    tooth.GetGameObject().SetActive(false);
    batcher->Release();
    RunSeconds(3.5f); // a second, then a second after each of the two levels
    ASSERT_TRUE(batcher->IsMerged());
    EXPECT_EQ(merged0.SharedMesh()->VertexCount(), 4) << "no stale tooth";
    EXPECT_FALSE(body.IsEnabled());
    // The three are the first merge, the unmerge by Hold and the merge after Release. Changing
    // bands does not raise the event.
    EXPECT_EQ(swaps, 3);

    // A re-merge under way is dropped by an unmerge: the parts stay.
    batcher->Remerge();
    EXPECT_TRUE(body.IsEnabled());
    // One and a half seconds is partway through the three that a two-level re-merge takes, so
    // Unmerge arrives while it is still in progress. The three seconds after it would have been
    // enough to finish.
    RunSeconds(1.5f);
    batcher->Unmerge();
    RunSeconds(3.0f);
    EXPECT_FALSE(batcher->IsMerged());
    EXPECT_TRUE(body.IsEnabled());
}

TEST_F(SkinnedMergeTest, AScaledPartKeepsItsSizeInItsVerticesAndARigidBindPose)
{
    // A box part sized by its object's scale, turned on its bone: GPU skinning drops the scale of a bind
    // pose, so the copy carries the size in its vertices and binds rigidly, drawn where the part is.
    Engine::MeshRenderer& arm = MakePrimitive(Engine::PrimitiveType::Cube, {10.3f, 1.5f, 0}, Material, 1.0f);
    arm.GetTransform().SetParent(upper);
    // A different scale on each axis, together with the turn below, shows up a size applied on the
    // wrong axis or in the wrong order.
    arm.GetTransform().SetLocalScale({0.1f, 0.4f, 0.2f});
    arm.GetTransform().SetLocalRotation(Engine::Euler({0, 30, 15}));
    const std::shared_ptr<Engine::Mesh> original = arm.GetGameObject().GetComponent<Engine::MeshFilter>()->SharedMesh();
    // This form is told which bone to bind to instead of searching for the nearest.
    const auto copy = VMBatcher::ConvertToSkinnedMeshSlow(*original, arm.GetTransform(), *upper);
    ASSERT_EQ(copy->GetBindPoses().size(), 1u);
    const Engine::Matrix4x4& bind = copy->GetBindPoses()[0];
    // The first three columns of the matrix are its axes, and their lengths are its scale. A scale
    // left in the bind pose would make them differ from 1.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(glm::length(Vector3(bind[c])), 1.0f, 1e-5f) << "column " << c;
    auto& shown = Skinned("ArmSkinned", copy, {upper});
    for (int posed = 0; posed < 2; ++posed)
    {
        std::vector<Vector3> expected;
        for (const Vector3& v : original->GetVertices())
            expected.push_back(Vector3(arm.GetTransform().LocalToWorldMatrix() * Engine::Vector4(v, 1)));
        ExpectNear(World(shown), expected);
        Pose();
    }
}
