// The outline of a GPU-skinned person (headless Mesa): its skinned renderer is off, so the outline traces
// the world-space GPU copy, along smooth normals that the skinning turns with the bones.
#include "engine/render/RenderFixture.h"

#include "Plugins/Flexmesh/Core/Flexmesh.h"
#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererAlternative.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderingManager.h"

#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

using Engine::Vector3;

namespace
{

class FlexmeshOutlineTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        _renderer->Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(*_runtime);
        _camera = &MakeCamera({0, 0, -10}, {0, 0, 1, 1});
    }
    void TearDown() override
    {
        RenderFixture::TearDown();
        Velmora::Rimtrace::OutlineRenderingManager::Dispose();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            RunFrame();
    }
    Engine::Camera* _camera = nullptr;
};

TEST_F(FlexmeshOutlineTest, AGpuSkinnedPersonsOutlineTracesItsGpuCopy)
{
    // A red cube of side 2 skinned to one bone at its centre, outlined, under GPU skinning.
    Engine::GameObject& go = _scene->CreateGameObject("Person");
    go.SetActive(false);
    Engine::GameObject& bone = _scene->CreateGameObject("Bone", &go.GetTransform());
    std::shared_ptr<Engine::Mesh> mesh = Assets().Primitive(Engine::PrimitiveType::Cube)->Clone();
    std::vector<Vector3> doubled = mesh->GetVertices();
    for (Vector3& v : doubled)
        v *= 2.0f;
    mesh->SetVertices(doubled);
    mesh->SetBoneWeights(
        std::vector<Engine::BoneWeight>(doubled.size(), Engine::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    mesh->SetBindPoses({Engine::Matrix4x4(1.0f)});
    auto* skinned = go.AddComponent<Engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones({&bone.GetTransform()});
    skinned->SetSharedMaterial(Unlit({1, 0, 0, 1}));
    auto* outline = go.AddComponent<Velmora::Rimtrace::OutlineRendererAlternative>();
    outline->SetOutlineColor({1, 1, 0, 1});
    outline->SetOutlineWidth(8.0f);
    auto* flex = go.AddComponent<VLM::Flexmesh::FlexmeshRenderer>();
    go.SetActive(true);
    Frames(3);
    ASSERT_TRUE(flex->IsDrawnOnGpu());
    ASSERT_FALSE(skinned->IsEnabled());
    // The outline's copy with smooth normals became the source the store is laid out from.
    EXPECT_EQ(flex->SourceMesh(), skinned->SharedMesh());
    EXPECT_NE(flex->SourceMesh(), mesh);

    outline->Activate();
    Frames(2);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*_camera, {0, 0, -1}), 255, 0, 0, 8)) << "drawn by the GPU";
    for (const Vector3& edge : {Vector3(1.12f, 0, -1), Vector3(-1.12f, 0, -1), Vector3(0, 1.12f, -1)})
    {
        const Engine::Color32 pixel = PixelAt(*_camera, edge);
        EXPECT_TRUE(RenderTesting::Near(pixel, 255, 255, 0, 8))
            << edge.x << ", " << edge.y << ": " << RenderTesting::Describe(pixel);
    }

    // Turned by 45 degrees, a corner points up: the band follows it there, as the smooth normals turn too.
    bone.GetTransform().SetLocalRotation(Engine::Euler(0, 0, 45));
    Frames(3);
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*_camera, {0, 1.48f, -1}), 255, 255, 0, 8))
        << RenderTesting::Describe(PixelAt(*_camera, {0, 1.48f, -1}));
    EXPECT_TRUE(RenderTesting::Near(PixelAt(*_camera, {1.12f, 1.12f, -1}), 0, 0, 255, 8)) << "the old corner";
}

} // namespace
