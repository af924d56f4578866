/*
 * Checks the face mesh of the humanoid template by its geometry: shape order, triangle winding,
 * lids over the eyes and mouth corners under each emotion. The fixture loads the humanoid and
 * takes the first skin renderer as the face. The tests set shapes directly or through the emotions
 * module, bake the deformed mesh and compare chosen vertices with the eyes or with an earlier
 * bake. The vertex constants tie these checks to the layout of the mesh file, so a change of that
 * layout has to be carried over to them.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Emotions/EmotionType.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

using Velmora::Actors::BodyReferencesModule;
using Velmora::Actors::EmotionsModule;
using Velmora::Actors::FaceBlendshapesModule;

namespace
{
// Vertex layout of the humanoid's face mesh: two lids of 7 x 4 (bottom row last), two brows of 4 x 2 and a
// mouth of 9 x 2 (bottom row first), each row from the actor's left to its right.
constexpr size_t LeftLidBottomMiddle = 3 * 7 + 3;
// The left lid fills vertices 0 to 27, so the same spot on the right lid lies 28 further on: 52
// against 24.
constexpr size_t RightLidBottomMiddle = 28 + 3 * 7 + 3;
// Two lids of 28 and two brows of 8 come first, 72 vertices in all, so the mouth's bottom row
// starts here at the actor's left.
constexpr size_t MouthLeftCorner = 72;
// Column 4 is the middle of a row of nine, with four vertices on either side.
constexpr size_t MouthMiddle = 72 + 4;

// The humanoid template's own face: the mesh file it names, deformed as drawn.
class HumanoidFaceTest : public TestSupport::HumanoidSceneFixture
{
protected:
    FaceBlendshapesModule* Face = nullptr;
    Engine::SkinnedMeshRenderer* Renderer = nullptr;
    BodyReferencesModule* Body = nullptr;

    void SetUp() override
    {
        LoadHumanoid();
        Face = &Humanoid->GetModule<FaceBlendshapesModule>();
        Body = &Humanoid->GetModule<BodyReferencesModule>();
        // A fatal failure here leaves SetUp before the list is indexed, and the test body is then
        // not run.
        ASSERT_FALSE(Body->SkinRenderers().empty());
        Renderer = Body->SkinRenderers()[0].Get();
        ASSERT_NE(Renderer, nullptr);
        ASSERT_TRUE(Renderer->SharedMesh()) << "the face mesh file loads";
    }

    std::vector<Engine::Vector3> Baked()
    {
        // Each call bakes the weights of that moment into a fresh mesh and returns the vertices by
        // value, so a test can hold several poses side by side.
        Engine::Mesh baked;
        Renderer->BakeMesh(baked);
        return baked.GetVertices();
    }
    // An eye's centre in the face renderer's space.
    Engine::Vector3 Eye(Engine::Transform* eye)
    {
        // Baked vertices are in the renderer's local space, so the eye's world position is brought
        // there before heights and depths are compared.
        return Renderer->GetTransform().InverseTransformPoint(eye->GetPosition());
    }
};
} // namespace

TEST_F(HumanoidFaceTest, EveryFaceShapeIsInTheMeshAtItsOwnIndex)
{
    // The enum value doubles as the expected mesh index, so enum order and the mesh's shape order
    // must change together. BrowsUp is taken as the last shape; one added after it needs the bound
    // moved.
    for (int i = 0; i <= static_cast<int>(FaceBlendshapes::BrowsUp); ++i)
        EXPECT_EQ(Face->GetBlendshapeID(static_cast<FaceBlendshapes>(i)), i)
            << FaceBlendshapeName(static_cast<FaceBlendshapes>(i));
    // The count rules out extra shapes in the mesh that the walk above would not notice.
    EXPECT_EQ(Renderer->SharedMesh()->BlendShapeCount(), static_cast<int>(FaceBlendshapes::BrowsUp) + 1);
}

TEST_F(HumanoidFaceTest, EveryTriangleFacesOutOfTheHead)
{
    // Back faces are not drawn: a strip wound the wrong way is an invisible lid or brow.
    const Engine::Mesh& mesh = *Renderer->SharedMesh();
    const auto& p = mesh.GetVertices();
    const auto& n = mesh.GetNormals();
    ASSERT_EQ(mesh.SubMeshCount(), 2) << "skin, then brows and mouth";
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub)
    {
        std::vector<int> t = mesh.GetTriangles(sub);
        ASSERT_FALSE(t.empty());
        for (size_t i = 0; i + 2 < t.size(); i += 3)
        {
            auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]), c = static_cast<size_t>(t[i + 2]);
            // The cross product gives the side the winding faces, and it must agree with the
            // stored normal. Corners (0,0,0), (1,0,0), (0,1,0) give +z and pass with a +z normal;
            // swapping the last two gives -1 and fails, and a triangle without area gives 0 and
            // fails too.
            EXPECT_GT(Engine::Dot(Engine::Cross(p[b] - p[a], p[c] - p[a]), n[a]), 0.0f)
                << "sub-mesh " << sub << " triangle " << i / 3;
        }
    }
}

TEST_F(HumanoidFaceTest, BlinkDrawsEachLidDownOverItsEye)
{
    Engine::Vector3 left = Eye(Body->LeftEyeTransform());
    Engine::Vector3 right = Eye(Body->RightEyeTransform());
    std::vector<Engine::Vector3> open = Baked();
    EXPECT_GT(open[LeftLidBottomMiddle].y, left.y + 0.02f) << "open lids sit above the eyes";

    Face->SetBlendshapeValue(FaceBlendshapes::BlinkLeft, 50.0f);
    std::vector<Engine::Vector3> half = Baked();
    EXPECT_NEAR(half[LeftLidBottomMiddle].y, left.y, 0.005f) << "half closed";
    // The path is tested halfway because the open and closed poses alone can't show whether the
    // lid passes through the eyeball. A larger z is further out of the face.
    EXPECT_GT(half[LeftLidBottomMiddle].z, left.z + 0.022f) << "sweeping in front of the eyeball, not through it";

    Face->SetBlendshapeValue(FaceBlendshapes::BlinkLeft, 100.0f);
    std::vector<Engine::Vector3> winking = Baked();
    EXPECT_LT(winking[LeftLidBottomMiddle].y, left.y - 0.015f) << "the left lid covers the left eye";
    // Only the left shape was set, so the right lid must match the open bake, not merely stay near
    // it.
    EXPECT_FLOAT_EQ(winking[RightLidBottomMiddle].y, open[RightLidBottomMiddle].y) << "the right eye stays open";

    // SetBlink drives both lids, so the right one, untouched until now, has to close as well.
    Face->SetBlink(100.0f);
    EXPECT_LT(Baked()[RightLidBottomMiddle].y, right.y - 0.015f);
    Face->SetBlink(0.0f);
    EXPECT_FLOAT_EQ(Baked()[LeftLidBottomMiddle].y, open[LeftLidBottomMiddle].y);
}

TEST_F(HumanoidFaceTest, EmotionsShowOnTheMouthAndAreRegisteredWhileShown)
{
    struct Case
    {
        EmotionType Type;
        FaceBlendshapes Shape;
        float CornerRise; // sign of the corners' move against the middle of the lip
    };
    const Case cases[] = {{EmotionType::Happy, FaceBlendshapes::Happy, 1.0f},
                          {EmotionType::Sad, FaceBlendshapes::Sad, -1.0f},
                          {EmotionType::Angry, FaceBlendshapes::Angry, -1.0f}};
    auto& emotions = Humanoid->GetModule<EmotionsModule>();
    std::vector<Engine::Vector3> calm = Baked();
    // The corner is measured against the middle of the lip, so a move of the whole mouth up or
    // down cancels out and only the curve counts.
    float calmCorner = calm[MouthLeftCorner].y - calm[MouthMiddle].y;
    for (const Case& c : cases)
    {
        emotions.ChangeEmotion(c.Type, 100.0f, 1.0f, -1.0f);
        // Each emotion starts while the last one is still shown; 70 frames let the one-second
        // change finish before the bake.
        Frames(70);
        EXPECT_FLOAT_EQ(Face->GetBlendshapeValue(c.Shape), 100.0f) << FaceBlendshapeName(c.Shape);
        EXPECT_TRUE(emotions.HasEmotion(c.Shape));
        std::vector<Engine::Vector3> shown = Baked();
        float corner = shown[MouthLeftCorner].y - shown[MouthMiddle].y;
        // The sign turns a wanted fall into a positive number: corners 0.01 lower for Sad give
        // -0.01 * -1 = 0.01, which passes.
        EXPECT_GT((corner - calmCorner) * c.CornerRise, 0.005f) << FaceBlendshapeName(c.Shape);
    }
    emotions.ResetEmotion(1.0f);
    Frames(70);
    std::vector<Engine::Vector3> after = Baked();
    EXPECT_NEAR(after[MouthLeftCorner].y, calm[MouthLeftCorner].y, 1e-5f) << "the face is calm again";
}
