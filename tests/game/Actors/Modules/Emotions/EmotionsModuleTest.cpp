/*
 * Drives a loaded actor through blinks and emotions and reads back the blend shape weights that
 * land on its two face renderers. The fixture loads the scene, runs one frame and only then hands
 * each renderer a mesh, with the same five shapes in a different order. The tests then call the
 * blink or emotion module, step frames and look weights up by shape name on either renderer.
 * Timing is counted in frames at sixty to the second, so a one-second rise to 100 stands near 50
 * after 30 frames.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"

#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

using Velmora::Actors::EmotionsModule;
using Velmora::Actors::FaceBlendshapesModule;

namespace
{
// An actor with two face renderers and the two face modules.
const char* FaceActor = R"({"id": 10, "name": "Face", "components": [
    {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]},
    {"type": "Actor"},
    {"type": "BodyReferencesModule", "_skinRenderers": [{"ref": 11, "component": "SkinnedMeshRenderer"},
                                                         {"ref": 12, "component": "SkinnedMeshRenderer"}]},
    {"type": "FaceBlendshapesModule"}, {"type": "EmotionsModule"}],
  "children": [{"id": 11, "name": "Head", "components": [{"type": "SkinnedMeshRenderer"}]},
               {"id": 12, "name": "Brows", "components": [{"type": "SkinnedMeshRenderer"}]}]})";

// A one-vertex mesh with the named shapes in the given order.
std::shared_ptr<Engine::Mesh> FaceMesh(const std::vector<std::string>& shapes)
{
    auto mesh = std::make_shared<Engine::Mesh>("Face");
    mesh->SetVertices({Engine::Vector3(0.0f)});
    // The order of the names fixes the index of each shape, which lets two meshes hold the same
    // shapes at different indices. The frame weight of 100 makes a renderer weight of 100 the full
    // offset.
    for (const std::string& shape : shapes)
        mesh->AddBlendShapeFrame(shape, 100.0f, {Engine::Vector3(0.0f, 0.01f, 0.0f)}, {}, {});
    return mesh;
}

class EmotionsModuleTest : public TestSupport::ActorSceneFixture
{
protected:
    Engine::SkinnedMeshRenderer* Head = nullptr;
    Engine::SkinnedMeshRenderer* Brows = nullptr;
    EmotionsModule* Emotions = nullptr;
    FaceBlendshapesModule* Face = nullptr;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadScene(FaceActor, &error)) << error;
        // This frame passes while the renderers have no mesh yet, so the modules must still bind
        // to meshes that arrive after start.
        Frame();
        Head = Find<Engine::SkinnedMeshRenderer>("Head");
        Brows = Find<Engine::SkinnedMeshRenderer>("Brows");
        // The two meshes order their shapes differently: the names bind, not the indices.
        Head->SetSharedMesh(FaceMesh({"BlinkLeft", "BlinkRight", "Angry", "Happy", "Sad"}));
        // Sad is shape 4 on the head but shape 0 here, and BlinkRight is 1 there but 3 here.
        Brows->SetSharedMesh(FaceMesh({"Sad", "Angry", "Happy", "BlinkRight", "BlinkLeft"}));
        Emotions = Find<EmotionsModule>("Face");
        Face = Find<FaceBlendshapesModule>("Face");
    }

    float Weight(Engine::SkinnedMeshRenderer* renderer, const char* shape)
    {
        // The index comes from the renderer's own mesh, so one name reads the right slot on both.
        return renderer->GetBlendShapeWeight(renderer->SharedMesh()->GetBlendShapeIndex(shape));
    }
};
} // namespace

TEST_F(EmotionsModuleTest, BlinkAndEmotionsReachTheirShapesByNameOnBothRenderers)
{
    Face->SetBlink(60.0f);
    for (auto* renderer : {Head, Brows})
    {
        EXPECT_FLOAT_EQ(Weight(renderer, "BlinkLeft"), 60.0f);
        EXPECT_FLOAT_EQ(Weight(renderer, "BlinkRight"), 60.0f);
        // Index 1 is BlinkRight on the head but Angry on the brows: a write by the head's index
        // would leave 60 here.
        EXPECT_FLOAT_EQ(Weight(renderer, "Angry"), 0.0f);
    }
    // The reported ID is the place in the head's mesh, the first renderer in the body's list; in
    // the brows' mesh it would be 0.
    EXPECT_EQ(Face->GetBlendshapeID(FaceBlendshapes::Sad), 4);
    EXPECT_EQ(Face->GetBlendshapeID(FaceBlendshapes::Cry), -1) << "a shape the mesh lacks";
    EXPECT_EQ(Face->GetBlendshapeID(FaceBlendshapes::None), -1);
}

TEST_F(EmotionsModuleTest, TimedSadnessRisesHoldsAndFadesAndIsRegisteredWhileShown)
{
    EXPECT_FALSE(Emotions->HasEmotion(FaceBlendshapes::Sad));
    // Full weight 100, one second to rise, three seconds of hold. The hold counts from the end of
    // the rise: frame 210 (3.5 s) is still at 100, and the fade is over by 5 s, before the last
    // check at frame 310.
    Emotions->ChangeEmotion(EmotionType::Sad, 100.0f, 1.0f, 3.0f);
    Frames(30);
    // One frame moves the weight by about 1.67, so the tolerance of 5 allows about three frames of
    // start offset.
    EXPECT_NEAR(Weight(Head, "Sad"), 50.0f, 5.0f);
    EXPECT_NEAR(Weight(Brows, "Sad"), 50.0f, 5.0f);
    EXPECT_TRUE(Emotions->HasEmotion(FaceBlendshapes::Sad));
    Frames(60 * 3);
    EXPECT_FLOAT_EQ(Weight(Head, "Sad"), 100.0f) << "held";
    Frames(60 + 40);
    EXPECT_FLOAT_EQ(Weight(Head, "Sad"), 0.0f);
    // The type outlives the fade, so it can't tell whether the emotion still shows; the value and
    // the registry can.
    EXPECT_EQ(Emotions->CurrentEmotion().Type, EmotionType::Sad);
    EXPECT_FLOAT_EQ(Emotions->CurrentEmotion().Value, 0.0f);
    EXPECT_FALSE(Emotions->HasEmotion(FaceBlendshapes::Sad)) << "gone from the face, gone from the registry";
}

TEST_F(EmotionsModuleTest, SwitchingEmotionsCrossFadesAndResetsFadeOut)
{
    EXPECT_FALSE(Emotions->ResetEmotion(1.0f).has_value()) << "nothing shown";
    // A negative hold keeps the emotion until something changes or resets it. The 70 frames cover
    // the 60 of the rise with ten to spare.
    Emotions->ChangeEmotion(EmotionType::Angry, 100.0f, 1.0f, -1.0f);
    Frames(70);
    ASSERT_FLOAT_EQ(Weight(Head, "Angry"), 100.0f);
    // Asking again for the emotion already at full must not start its rise anew: the fade checked
    // below still begins at 100.
    Emotions->ChangeEmotion(EmotionType::Angry, 100.0f, 1.0f, -1.0f);
    Emotions->ChangeEmotion(EmotionType::Happy, 100.0f, 1.0f, -1.0f);
    Frames(30);
    EXPECT_NEAR(Weight(Brows, "Angry"), 50.0f, 5.0f);
    EXPECT_NEAR(Weight(Brows, "Happy"), 50.0f, 5.0f);
    // The registry changes hands when the switch starts, not when it ends: Angry is still near 50
    // on the face here.
    EXPECT_FALSE(Emotions->HasEmotion(FaceBlendshapes::Angry));
    EXPECT_TRUE(Emotions->HasEmotion(FaceBlendshapes::Happy));

    // A reset mid-fade finishes the fade first, then fades from the top.
    EXPECT_TRUE(Emotions->ResetEmotion(1.0f).has_value());
    // No frame has run since the reset, so the drop from about 50 to 0 happens inside the call
    // itself.
    EXPECT_FLOAT_EQ(Weight(Brows, "Angry"), 0.0f);
    Frames(70);
    EXPECT_FLOAT_EQ(Weight(Head, "Happy"), 0.0f);
    EXPECT_FALSE(Emotions->HasEmotion(FaceBlendshapes::Happy));
}
