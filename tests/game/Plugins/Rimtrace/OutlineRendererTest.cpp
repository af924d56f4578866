// Outlines on the real renderer (headless Mesa): an activated object gets a band of outline colour
// around its silhouette and keeps its own colour inside; the manager lists each component once,
// fades it out, shows one saved as active, and forgets destroyed ones; cached materials survive a
// component letting go; smooth normals average shared corners and never turn NaN; a skinned object's
// outline grows along the smooth normals of texture channel 4, which turn with its bones; the outline
// passes leave out what lies wholly outside the view, its band included.
#include "engine/render/RenderFixture.h"

#include "Plugins/Rimtrace/Scripts/MaterialsCache.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererAlternative.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderingManager.h"

#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <cmath>

using Engine::Vector3;
using Velmora::Rimtrace::OutlineRendererFeature;
using Velmora::Rimtrace::OutlineRenderingManager;

namespace
{
class OutlineRendererTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        Feature = &_renderer->Pipeline().AddFeature<OutlineRendererFeature>(*_runtime);
        Camera = &MakeCamera({0, 0, -10}, {0, 0, 1, 1});
    }
    void TearDown() override
    {
        RenderFixture::TearDown();
        OutlineRenderingManager::Dispose();
    }

    // A red cube with an outline component; yellow outline, no distance correction.
    OutlineRenderer& MakeOutlined(const Vector3& position, int group = 1, bool animated = false)
    {
        Engine::MeshRenderer& cube = MakePrimitive(Engine::PrimitiveType::Cube, position, Unlit({1, 0, 0, 1}), 2.0f);
        cube.GetGameObject().SetActive(false);
        auto* outline = cube.GetGameObject().AddComponent<OutlineRenderer>();
        outline->SetOutlineColor({1, 1, 0, 1});
        outline->SetOutlineGroup(group);
        outline->SetUseOutlineAnimation(animated);
        outline->SetOutlineWidth(8.0f);
        cube.GetGameObject().SetActive(true);
        return *outline;
    }

    void Frames(int n, float step = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            _clock.Advance(step);
            _runtime->Loop().RunFrame(step);
        }
    }

    OutlineRendererFeature* Feature = nullptr;
    Engine::Camera* Camera = nullptr;
};
} // namespace

TEST_F(OutlineRendererTest, ActivatedObjectGetsABandAroundItsSilhouette)
{
    OutlineRenderer& outline = MakeOutlined({0, 0, 0});
    Frames(2);
    ASSERT_TRUE(outline.ProcessedMesh());
    const Engine::Color32 edgeBefore = PixelAt(*Camera, {1.12f, 0, -1});
    EXPECT_TRUE(RenderTesting::Near(edgeBefore, 0, 0, 255)) << RenderTesting::Describe(edgeBefore);

    outline.Activate();
    Frames(2);
    const Engine::Color32 edge = PixelAt(*Camera, {1.12f, 0, -1});
    const Engine::Color32 inside = PixelAt(*Camera, {0, 0, -1});
    const Engine::Color32 far = PixelAt(*Camera, {3.5f, 0, -1});
    EXPECT_TRUE(RenderTesting::Near(edge, 255, 255, 0, 8)) << RenderTesting::Describe(edge);
    EXPECT_TRUE(RenderTesting::Near(inside, 255, 0, 0, 8)) << RenderTesting::Describe(inside);
    EXPECT_TRUE(RenderTesting::Near(far, 0, 0, 255, 8)) << RenderTesting::Describe(far);

    outline.Deactivate();
    Frames(2);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*Camera, {1.12f, 0, -1}), 0, 0, 255));
}

TEST_F(OutlineRendererTest, ManagerListsEachComponentOnceSortedAndFadesItOut)
{
    OutlineRenderer& third = MakeOutlined({-3, 0, 0}, 3, true);
    OutlineRenderer& first = MakeOutlined({0, 0, 0}, 1);
    OutlineRenderer& second = MakeOutlined({3, 0, 0}, 2);
    Frames(1);
    third.Activate();
    first.Activate();
    second.Activate();
    auto& list = OutlineRenderingManager::Instance().ActiveElements();
    ASSERT_EQ(list.Length(), 3);
    EXPECT_EQ(list[0], &first);
    EXPECT_EQ(list[1], &second);
    EXPECT_EQ(list[2], &third);

    // Animated at speed 5: drawn for 0.2 s after deactivation, and activated again meanwhile it stays once.
    third.Deactivate();
    Frames(6);
    EXPECT_EQ(list.Length(), 3);
    third.Activate();
    Frames(30);
    EXPECT_EQ(list.Length(), 3);
    third.Deactivate();
    Frames(30);
    EXPECT_EQ(list.Length(), 2);

    // A destroyed component leaves the list at once.
    Engine::Object::Destroy(&second.GetGameObject());
    Frames(1);
    EXPECT_EQ(list.Length(), 1);
    EXPECT_EQ(list[0], &first);
    Frames(1);
}

TEST_F(OutlineRendererTest, ComponentSavedAsActiveShowsOnceStarted)
{
    Engine::MeshRenderer& cube = MakePrimitive(Engine::PrimitiveType::Cube, {0, 0, 0}, Unlit({1, 0, 0, 1}), 2.0f);
    cube.GetGameObject().SetActive(false);
    auto* outline = cube.GetGameObject().AddComponent<OutlineRenderer>();
    nlohmann::json saved = {{"IsActive", true}};
    Engine::SerializationContext context;
    context.Assets = &_runtime->Assets();
    Engine::JsonArchive archive(Engine::Archive::Mode::Read, saved, context);
    outline->Serialize(archive);
    cube.GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_TRUE(outline->IsActive());
    EXPECT_EQ(OutlineRenderingManager::Instance().ActiveElements().Length(), 1);
}

TEST_F(OutlineRendererTest, LettingGoOfASharedMaterialLeavesItForTheOthers)
{
    OutlineRenderer& a = MakeOutlined({-2, 0, 0});
    OutlineRenderer& b = MakeOutlined({2, 0, 0});
    Frames(1);
    ASSERT_TRUE(a.OutlineMaterial());
    ASSERT_EQ(a.OutlineMaterial(), b.OutlineMaterial()) << "equal settings share one fill";
    const auto shared = b.OutlineMaterial();
    a.DisableOutline();
    EXPECT_FALSE(a.IsOutlineUsed());
    EXPECT_EQ(b.OutlineMaterial(), shared);
    b.Activate();
    Frames(1);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*Camera, {3.12f, 0, -1}), 255, 255, 0, 8));
}

TEST_F(OutlineRendererTest, SmoothNormalsAverageSharedCornersAndStayFinite)
{
    OutlineRenderer& outline = MakeOutlined({0, 0, 0});
    std::shared_ptr<Engine::Mesh> cube = Assets().Primitive(Engine::PrimitiveType::Cube);
    std::vector<Vector3> normals = outline.CreateOutlineNormals(*cube);
    ASSERT_EQ(normals.size(), cube->GetVertices().size());
    for (size_t i = 0; i < normals.size(); ++i)
    {
        const Vector3 p = cube->GetVertices()[i];
        // A corner of a split-vertex cube: the diagonal.
        EXPECT_NEAR(glm::dot(normals[i], glm::normalize(p)), 1.0f, 1e-4f) << i;
    }

    // Opposite normals at one position sum to zero: a zero vector, not NaN.
    Engine::Mesh flat("Flat");
    flat.SetVertices({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    flat.SetNormals({{0, 0, 1}, {0, 0, -1}, {0, 1, 0}});
    std::vector<Vector3> guarded = outline.CreateOutlineNormals(flat);
    EXPECT_EQ(guarded[0], Vector3(0.0f));
    EXPECT_EQ(guarded[2], Vector3(0, 1, 0));
}

TEST_F(OutlineRendererTest, SkinnedObjectGrowsAlongTheSmoothNormalsOfChannelFourAsItsBoneTurns)
{
    // A red cube of side 2 skinned to one bone at its centre.
    Engine::GameObject& go = _scene->CreateGameObject("Skinned");
    go.SetActive(false);
    go.GetTransform().SetLocalScale(Vector3(2.0f));
    Engine::GameObject& boneObject = _scene->CreateGameObject("Bone");
    boneObject.GetTransform().SetParent(&go.GetTransform(), false);
    std::shared_ptr<Engine::Mesh> mesh = Assets().Primitive(Engine::PrimitiveType::Cube)->Clone();
    mesh->SetBoneWeights(
        std::vector<Engine::BoneWeight>(mesh->GetVertices().size(), Engine::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    mesh->SetBindPoses(
        {glm::inverse(boneObject.GetTransform().LocalToWorldMatrix()) * go.GetTransform().LocalToWorldMatrix()});
    auto* skinned = go.AddComponent<Engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones({&boneObject.GetTransform()});
    skinned->SetSharedMaterial(Unlit({1, 0, 0, 1}));
    auto* outline = go.AddComponent<Velmora::Rimtrace::OutlineRendererAlternative>();
    outline->SetOutlineColor({1, 1, 0, 1});
    outline->SetOutlineWidth(8.0f);
    go.SetActive(true);
    Frames(2);
    ASSERT_EQ(skinned->SharedMesh()->GetUVs4(4).size(), mesh->GetVertices().size()) << "the copy carries them";
    EXPECT_TRUE(skinned->SharedMesh()->IsReadable()) << "the skinned copy is deformed on the CPU";

    outline->Activate();
    Frames(2);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*Camera, {0, 0, -1}), 255, 0, 0, 8));
    for (const Vector3& edge : {Vector3(1.12f, 0, -1), Vector3(-1.12f, 0, -1), Vector3(0, 1.12f, -1),
                                Vector3(0, -1.12f, -1), Vector3(1.08f, 1.08f, -1), Vector3(-1.08f, -1.08f, -1)})
    {
        const Engine::Color32 pixel = PixelAt(*Camera, edge);
        EXPECT_TRUE(RenderTesting::Near(pixel, 255, 255, 0, 8))
            << edge.x << ", " << edge.y << ": " << RenderTesting::Describe(pixel);
    }
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*Camera, {3.5f, 0, -1}), 0, 0, 255, 8));

    // Turned with the bone, each smooth normal still points out of its corner.
    boneObject.GetTransform().SetLocalRotation(Engine::Euler(0, 0, 45));
    Engine::RendererDrawData draw;
    ASSERT_TRUE(skinned->PrepareDraw(*Camera, draw));
    const auto& turned = draw.DrawMesh->GetUVs4(4);
    ASSERT_EQ(turned.size(), draw.DrawMesh->GetVertices().size());
    for (size_t i = 0; i < turned.size(); ++i)
        EXPECT_NEAR(glm::dot(Vector3(turned[i]), glm::normalize(draw.DrawMesh->GetVertices()[i])), 1.0f, 1e-4f) << i;
}

TEST_F(OutlineRendererTest, OutlinedRoundPartKeepsItsCoarserFormsWithSmoothNormalsOfTheirOwn)
{
    // A small outlined sphere, as a person's head or hand: its copy with smooth normals keeps the
    // primitive's screen-size levels, so far away both its draw and its outline passes take a coarse form.
    Engine::MeshRenderer& ball = MakePrimitive(Engine::PrimitiveType::Sphere, {0, 0, 0}, Unlit({1, 0, 0, 1}), 0.25f);
    ball.GetGameObject().SetActive(false);
    auto* outline = ball.GetGameObject().AddComponent<Velmora::Rimtrace::OutlineRendererAlternative>();
    outline->SetOutlineColor({1, 1, 0, 1});
    outline->SetOutlineWidth(2.0f);
    ball.GetGameObject().SetActive(true);
    outline->Activate();
    Frames(2);
    const std::shared_ptr<Engine::Mesh>& copy = ball.GetComponent<Engine::MeshFilter>()->SharedMesh();
    const int full = Assets().Primitive(Engine::PrimitiveType::Sphere)->GetSubMesh(0).IndexCount / 3;
    ASSERT_NE(copy, Assets().Primitive(Engine::PrimitiveType::Sphere));
    const auto primitiveLevels = Assets().Primitive(Engine::PrimitiveType::Sphere)->ScreenSizeLevels();
    ASSERT_EQ(copy->ScreenSizeLevels().size(), primitiveLevels.size());
    for (size_t i = 0; i < primitiveLevels.size(); ++i)
        EXPECT_NE(copy->ScreenSizeLevels()[i].Form, primitiveLevels[i].Form) << "each form a copy with its channel";

    ball.GetTransform().SetPosition({0, 0, 40});
    Frames(2);
    const Engine::FrameStats far = _renderer->LastFrameStats();
    EXPECT_GE(far.DrawCalls, 3) << "the ball, its outline mask and its fill";
    EXPECT_LT(far.Triangles, full) << "all three on a coarse form";

    // Behind the camera the outline passes, which draw without culling, draw nothing of it.
    ball.GetTransform().SetPosition({0, 0, -12});
    Frames(2);
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 0);
    EXPECT_EQ(_renderer->LastFrameStats().Triangles, 0);
}

TEST_F(OutlineRendererTest, OutlinePassesLeaveOutWhatLiesWhollyOutsideTheViewBandIncluded)
{
    // Half the view's width at the cubes' far side (11 in front of the camera, a square view).
    const float halfWidth = 11.0f * std::tan(Camera->FieldOfView() * 0.5f * 3.14159265f / 180.0f);
    struct Case
    {
        const char* name;
        float x;   // the cube's centre; side 2, so its edge nearest the view lies at x - 1
        int draws; // the cube itself is culled in every case: what is left are the outline's mask and fill
    };
    // Outline width 8 grows the band about 0.27 m out of the cube at this distance; the cube's corner
    // nearest the view lies 0.09 m outside it when 0.1 beside its edge.
    const Case cases[] = {
        {"beside the view", halfWidth + 20.0f, 0},
        {"just beside, its band reaching in", halfWidth + 1.1f, 2},
    };
    for (bool skinnedVariant : {false, true})
        for (const Case& c : cases)
        {
            OutlineRenderer* outline = nullptr;
            if (skinnedVariant)
            {
                Engine::MeshRenderer& cube =
                    MakePrimitive(Engine::PrimitiveType::Cube, {c.x, 0, 0}, Unlit({1, 0, 0, 1}), 2.0f);
                cube.GetGameObject().SetActive(false);
                outline = cube.GetGameObject().AddComponent<Velmora::Rimtrace::OutlineRendererAlternative>();
                outline->SetOutlineWidth(8.0f);
                cube.GetGameObject().SetActive(true);
            }
            else
                outline = &MakeOutlined({c.x, 0, 0});
            outline->Activate();
            Frames(2);
            EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, c.draws)
                << c.name << (skinnedVariant ? ", drawn from its renderers" : ", drawn from its merged mesh");
            Engine::Object::Destroy(&outline->GetGameObject());
            Frames(1);
        }
}

TEST_F(OutlineRendererTest, PartSwitchedOffHasNoOutline)
{
    // As a far form hides some of a person's parts: the part's own draw and its outline go together.
    Engine::MeshRenderer& cube = MakePrimitive(Engine::PrimitiveType::Cube, {0, 0, 0}, Unlit({1, 0, 0, 1}), 2.0f);
    cube.GetGameObject().SetActive(false);
    auto* outline = cube.GetGameObject().AddComponent<Velmora::Rimtrace::OutlineRendererAlternative>();
    outline->SetOutlineColor({1, 1, 0, 1});
    outline->SetOutlineWidth(8.0f);
    cube.GetGameObject().SetActive(true);
    outline->Activate();
    Frames(2);
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 3) << "the cube, its outline mask and its fill";

    cube.SetForceRenderingOff(true);
    Frames(2);
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 0);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*Camera, {1.12f, 0, -1}), 0, 0, 255, 8)) << "no band around nothing";

    cube.SetForceRenderingOff(false);
    Frames(2);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*Camera, {1.12f, 0, -1}), 255, 255, 0, 8));
}
