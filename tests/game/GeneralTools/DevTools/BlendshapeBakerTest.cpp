/*
 * Checks that blend shape weights are baked into a new mesh without blend shapes, first through
 * the static function with explicit weights, then through the component, which takes mesh and
 * weights from a renderer. Both report a missing mesh in the log and return null.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/DevTools/BlendshapeBaker.h"

#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

namespace
{

using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// A quad in two sub-meshes with every channel, a two-frame "Smile" and a one-frame "Blink".
std::shared_ptr<Engine::Mesh> Face()
{
    auto mesh = std::make_shared<Engine::Mesh>("Face");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    mesh->SetTangents(std::vector<Vector4>(4, Vector4(1, 0, 0, -1)));
    mesh->SetUVs(0, std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::vector<int>{0, 1, 2}, 0);
    mesh->SetTriangles(std::vector<int>{0, 2, 3}, 1);
    std::vector<Vector3> up(4, Vector3(0, 1, 0));
    // The large offset of this first frame is a marker: if it leaked into a result, the vertex
    // checks would be far off.
    mesh->AddBlendShapeFrame("Smile", 50.0f, std::vector<Vector3>(4, Vector3(9, 9, 9)));
    mesh->AddBlendShapeFrame("Smile", 100.0f, up, std::vector<Vector3>(4, Vector3(0, 0, 2)),
                             std::vector<Vector3>(4, Vector3(0, 4, 0)));
    // Blink moves vertices only, so any change in normals or tangents comes from Smile.
    mesh->AddBlendShapeFrame("Blink", 100.0f, std::vector<Vector3>(4, Vector3(0, 0, 10)));
    return mesh;
}

TEST(BlendshapeBakerTest, ZeroWeightsGiveTheSameStreamsWithoutBlendShapes)
{
    auto face = Face();
    // Weights go by shape index, in the order the shapes were added: Smile, then Blink.
    const float weights[] = {0.0f, 0.0f};
    auto baked = BlendshapeBaker::Bake(face.get(), weights);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->GetName(), "Face_Baked");
    EXPECT_EQ(baked->BlendShapeCount(), 0);
    EXPECT_EQ(baked->GetVertices(), face->GetVertices());
    EXPECT_EQ(baked->GetNormals(), face->GetNormals());
    EXPECT_EQ(baked->GetTangents(), face->GetTangents());
    EXPECT_EQ(baked->GetUVs(0), face->GetUVs(0));
    ASSERT_EQ(baked->SubMeshCount(), 2);
    EXPECT_EQ(baked->GetTriangles(1), face->GetTriangles(1));
}

TEST(BlendshapeBakerTest, WeightedShapesAddTheirLastFrameScaledByWeight)
{
    auto face = Face();
    const float weights[] = {50.0f, 10.0f};
    auto baked = BlendshapeBaker::Bake(face.get(), weights);
    ASSERT_NE(baked, nullptr);
    // Smile's last frame at half weight (its first frame is ignored), Blink at a tenth.
    EXPECT_EQ(baked->GetVertices()[1], Vector3(1.0f, 0.5f, 1.0f));
    // The normal (0, 0, -1) plus 0.5 * (0, 0, 2) is exactly zero, which also shows that the sum is
    // not normalised afterwards.
    EXPECT_EQ(baked->GetNormals()[0], Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(baked->GetTangents()[0], Vector4(1.0f, 2.0f, 0.0f, -1.0f)) << "w is kept";
    // The source quad is flat at z = 0, so a maximum of 1 means the bounds were computed from the
    // moved vertices.
    EXPECT_FLOAT_EQ(baked->GetBounds().Max().z, 1.0f);
}

TEST(BlendshapeBakerTest, NoMeshIsReported)
{
    Engine::LogCapture log;
    EXPECT_EQ(BlendshapeBaker::Bake(nullptr, {}), nullptr);
    EXPECT_TRUE(log.Contains("[BlendshapeBaker] SkinnedMeshRenderer or mesh is missing."));
}

class BlendshapeBakerComponentTest : public TestSupport::RuntimeFixture
{
protected:
    // Clears the scene while the base fixture's runtime is still alive.
    ~BlendshapeBakerComponentTest() override { PersistentScene().DestroyAll(); }
};

TEST_F(BlendshapeBakerComponentTest, BakesTheRendererMeshWithTheWeightsItShowsAndReportsAMissingOne)
{
    Engine::GameObject& body = PersistentScene().CreateGameObject("Body");
    auto* renderer = body.AddComponent<Engine::SkinnedMeshRenderer>();
    BlendshapeBaker* baker = PersistentScene().CreateGameObject("Baker").AddComponent<BlendshapeBaker>();

    Engine::LogCapture log;
    EXPECT_EQ(baker->BakeBlendshapes(), nullptr) << "no renderer";
    baker->skinnedMeshRenderer = renderer;
    EXPECT_EQ(baker->BakeBlendshapes(), nullptr) << "a renderer without a mesh";
    // The capture spans both failed calls, so the count of 2 shows that each of them reported
    // once.
    EXPECT_EQ(log.Count("SkinnedMeshRenderer or mesh is missing."), 2);

    auto face = Face();
    renderer->SetSharedMesh(face);
    // Only index 1, Blink, is set; Smile is left alone and must count as 0, so y stays at 0 in the
    // result.
    renderer->SetBlendShapeWeight(1, 10.0f);
    auto baked = baker->BakeBlendshapes();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->GetVertices()[1], Vector3(1.0f, 0.0f, 1.0f)) << "Blink at a tenth, Smile at 0";
    // Compares the pointers: the bake returns a separate mesh and does not assign it to the
    // renderer.
    EXPECT_EQ(renderer->SharedMesh(), face) << "the renderer keeps its mesh";
}

} // namespace
