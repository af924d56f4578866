// GPU skinning on headless Mesa: the skinning and blend-shape programs write the shared store, whose
// read-back vertices match the CPU skinning of the same pose.
#include "engine/render/RenderFixture.h"

#include "FlexmeshRig.h"

#include "Plugins/Flexmesh/Core/Flexmesh.h"
#include "Plugins/Flexmesh/Core/FlexmeshMorpher.h"

#include "engine/core/Log.h"
#include "engine/render/assets/GraphicsBuffer.h"

#include <fmt/format.h>

using namespace VLM::Flexmesh;
using Engine::Vector3;
using FlexmeshTesting::MakeRig;
using FlexmeshTesting::Rig;
using FlexmeshTesting::RigOptions;

namespace
{

class FlexmeshGpuTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        _camera = &MakeCamera({0.0f, 1.5f, -8.0f});
    }
    Engine::Camera* _camera = nullptr;

    Flexmesh& System() { return Flexmesh::Instance(*_runtime); }

    std::vector<Vector3> GpuVertices(const Rig& rig, bool normals = false)
    {
        std::shared_ptr<Engine::Mesh> store;
        int subMesh = -1;
        EXPECT_TRUE(rig.Flex->GetGpuCopy(store, subMesh));
        if (!store)
            return {};
        auto buffer =
            store->GetVertexBuffer(normals ? Engine::VertexAttribute::Normal : Engine::VertexAttribute::Position);
        std::vector<Vector3> all = buffer->GetData<Vector3>();
        const auto& range = System().Rendering().Ranges()[static_cast<size_t>(rig.Flex->ElementIndex())];
        return {all.begin() + range.VertexStart, all.begin() + range.VertexStart + range.VertexCount};
    }

    // Largest distance between the GPU copy and the CPU skinning of the current pose.
    void ExpectMatchesCpu(const Rig& rig, float tolerance, const std::string& what)
    {
        std::vector<Vector3> cpu;
        std::vector<Vector3> cpuNormals;
        rig.Skinned->GetWorldVertices(cpu, cpuNormals);
        std::vector<Vector3> gpu = GpuVertices(rig);
        std::vector<Vector3> gpuNormals = GpuVertices(rig, true);
        ASSERT_EQ(gpu.size(), cpu.size()) << what;
        float worst = 0.0f;
        float worstNormal = 0.0f;
        for (size_t v = 0; v < cpu.size(); ++v)
        {
            worst = std::max(worst, glm::length(gpu[v] - cpu[v]));
            worstNormal = std::max(worstNormal, glm::length(gpuNormals[v] - cpuNormals[v]));
        }
        EXPECT_LT(worst, tolerance) << what;
        EXPECT_LT(worstNormal, 0.05f) << what;
    }

    // The GPU draws the bones one frame behind.
    void RunFrames(int count = 2)
    {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }
};

TEST_F(FlexmeshGpuTest, StoreVerticesFollowTheBonesAsTheCpuSkinningDoes)
{
    Engine::LogCapture log;
    RigOptions options;
    options.Bones = 4;
    options.Influences = 3;
    options.Position = {1.0f, 0.0f, 2.0f};
    options.Material = Unlit(Engine::Color::Red());
    Rig first = MakeRig(*_scene, "First", options);
    options.Influences = 2;
    options.Position = {-2.0f, 0.0f, 0.0f};
    Rig second = MakeRig(*_scene, "Second", options);
    RunFrames();
    ASSERT_TRUE(first.Flex->IsDrawnOnGpu());
    ExpectMatchesCpu(first, 1e-3f, "rest pose");
    ExpectMatchesCpu(second, 1e-3f, "rest pose, second range");

    // Moved and bent: the blends differ a little between the CPU's matrices and the GPU's dual quaternions.
    first.Root->GetTransform().SetPosition({0.5f, 0.3f, 1.0f});
    first.Bones[1]->SetLocalRotation(Engine::Euler(0.0f, 0.0f, 25.0f));
    first.Bones[2]->SetLocalRotation(Engine::Euler(15.0f, 30.0f, 0.0f));
    second.Bones[0]->SetLocalRotation(Engine::Euler(0.0f, 90.0f, 0.0f));
    RunFrames();
    ExpectMatchesCpu(first, 0.06f, "bent");
    ExpectMatchesCpu(second, 1e-3f, "turned");
    EXPECT_FALSE(log.Contains("does not compile")) << "the programs build";
}

TEST_F(FlexmeshGpuTest, ABlendShapeWeightOnTheSkinnedRendererMovesTheGpuVertices)
{
    RigOptions options;
    options.BlendShape = true;
    options.Material = Unlit(Engine::Color::Red());
    Rig face = MakeRig(*_scene, "Face", options);
    RunFrames();
    std::vector<Vector3> rest = GpuVertices(face);
    ASSERT_FALSE(rest.empty());

    // The game blinks through the switched-off skinned renderer, as before.
    face.Skinned->SetBlendShapeWeight(0, 100.0f);
    face.Bones[1]->SetLocalRotation(Engine::Euler(0.0f, 0.0f, 10.0f));
    RunFrames();
    std::vector<Vector3> blinked = GpuVertices(face);
    ASSERT_EQ(blinked.size(), rest.size());
    EXPECT_GT(glm::length(blinked.back() - rest.back()), 0.3f) << "the tip moved by the shape";
    ExpectMatchesCpu(face, 0.02f, "blinked");
    EXPECT_FALSE(face.Flex->Morpher()->IsDirty()) << "dispatched once, kept";

    face.Skinned->SetBlendShapeWeight(0, 0.0f);
    RunFrames();
    ExpectMatchesCpu(face, 0.02f, "open again");
}

TEST_F(FlexmeshGpuTest, RenderersAddedAndRemovedKeepEveryoneElsesVertices)
{
    RigOptions options;
    options.Material = Unlit(Engine::Color::Red());
    std::vector<Rig> rigs;
    for (int i = 0; i < 3; ++i)
    {
        options.Position = {static_cast<float>(i) * 2.0f - 2.0f, 0.0f, 0.0f};
        rigs.push_back(MakeRig(*_scene, fmt::format("P{}", i), options));
    }
    RunFrames();
    rigs[0].Flex->SetEnabled(false);
    options.Position = {0.0f, 0.0f, 3.0f};
    Rig joining = MakeRig(*_scene, "Joining", options);
    RunFrame();
    EXPECT_EQ(System().Renderers().Length(), 3);
    for (const Rig* rig : {&rigs[1], &rigs[2], &joining})
        ExpectMatchesCpu(*rig, 1e-3f, rig->Root->GetName());
    Engine::Object::Destroy(rigs[1].Root);
    RunFrames();
    EXPECT_EQ(System().Renderers().Length(), 2);
    for (const Rig* rig : {&rigs[2], &joining})
        ExpectMatchesCpu(*rig, 1e-3f, rig->Root->GetName());
}

} // namespace

namespace
{

TEST_F(FlexmeshGpuTest, PeopleSharingAMaterialAreOneDrawAndShowWhereTheirBonesAre)
{
    auto red = Unlit(Engine::Color::Red());
    auto green = Unlit(Engine::Color::Green());
    RigOptions options;
    options.Material = red;
    std::vector<Rig> rigs;
    for (int i = 0; i < 3; ++i)
    {
        options.Position = {static_cast<float>(i) * 1.5f - 3.0f, 0.0f, 0.0f};
        rigs.push_back(MakeRig(*_scene, fmt::format("Red{}", i), options));
    }
    options.Material = green;
    options.Position = {2.5f, 0.0f, 0.0f};
    Rig other = MakeRig(*_scene, "Green", options);
    RunFrames();
    EXPECT_EQ(_renderer->LastFrameStats().DrawCalls, 2) << "one draw per material";
    EXPECT_FALSE(rigs[0].Skinned->IsEnabled());
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*_camera, {-3.0f, 1.0f, 0.0f}), 255, 0, 0));

    // A bone turned away takes its part of the strip along, one frame behind.
    other.Bones[0]->SetLocalRotation(Engine::Euler(0.0f, 0.0f, 90.0f));
    RunFrames();
    Engine::Camera& camera = *_camera;
    EXPECT_TRUE(RenderTesting::Near(PixelAt(camera, {2.5f, 1.0f, 0.0f}), 0, 0, 255)) << "moved away";
    EXPECT_TRUE(RenderTesting::Near(PixelAt(camera, {1.5f, 0.0f, 0.0f}), 0, 255, 0)) << "lies to the left now";
}

TEST_F(FlexmeshGpuTest, TheLitVariantDrawsTheWorldSpaceStore)
{
    auto lit = std::make_shared<Engine::Material>(Assets().FindShader("Lit"), "Skin");
    lit->SetColor("_BaseColor", Engine::Color::White());
    RigOptions options;
    options.Material = lit;
    options.Position = {0.0f, 0.0f, 0.0f};
    Rig person = MakeRig(*_scene, "Person", options);
    Engine::LogCapture log;
    RunFrames();
    EXPECT_TRUE(person.Flex->Material()->IsKeywordEnabled("DRAWN_BY_FLEXMESH"));
    Engine::Camera& camera = *_camera;
    Engine::Color32 skin = PixelAt(camera, {0.0f, 1.0f, 0.0f});
    // White under the ambient light alone: grey, neither the blue background nor the magenta error colour.
    EXPECT_TRUE(skin.r > 50 && skin.g > 50 && skin.b < 200) << RenderTesting::Describe(skin);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(camera, {1.5f, 1.0f, 0.0f}), 0, 0, 255));
    EXPECT_FALSE(log.Contains("does not compile")) << "the variant builds";
}

} // namespace
