/*
 * Runs the eyes module on a small actor built from JSON and checks blinking, turning toward a near
 * target and falling back to the main camera. SetUp loads the actor, runs a frame and then gives
 * the head a mesh with two blink shapes, whose weights are what the blink test reads. The turning
 * test reads the forward directions of the two eye transforms, and the camera test loads further
 * actors of its own and compares the targets they end up with.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Attention/EyesModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

using Velmora::Actors::EyesModule;

namespace
{
// An actor with a face renderer and two eyes 6 cm apart looking along +z, free to turn.
const char* EyedActor = R"({"id": 10, "name": "Face", "components": [
    {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]},
    {"type": "Actor"},
    {"type": "BodyReferencesModule", "_skinRenderers": [{"ref": 11, "component": "SkinnedMeshRenderer"}],
     "_leftEyeTransform": {"ref": 12, "component": "Transform"},
     "_rightEyeTransform": {"ref": 13, "component": "Transform"}},
    {"type": "FaceBlendshapesModule"},
    {"type": "EyesModule", "_lerpSpeed": 1000, "_rotationMin": [-180, -180, -180], "_rotationMax": [180, 180, 180]}],
  "children": [{"id": 11, "name": "Head", "components": [{"type": "SkinnedMeshRenderer"}]},
               {"id": 12, "name": "EyeL", "transform": {"position": [-0.03, 1.6, 0]}},
               {"id": 13, "name": "EyeR", "transform": {"position": [0.03, 1.6, 0]}}]})";

class EyesModuleTest : public TestSupport::ActorSceneFixture
{
protected:
    EyesModule* Eyes = nullptr;
    Engine::SkinnedMeshRenderer* Head = nullptr;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadScene(EyedActor, &error)) << error;
        Frame();
        Head = Find<Engine::SkinnedMeshRenderer>("Head");
        auto mesh = std::make_shared<Engine::Mesh>("Face");
        // One vertex is enough, since the tests read shape weights and not the deformed mesh; the
        // single delta given to each shape belongs to this vertex.
        mesh->SetVertices({Engine::Vector3(0.0f)});
        // The order matters: BlinkLeft is added first and gets index 0, BlinkRight gets index 1,
        // and the tests read the weights by these indices.
        for (const char* shape : {"BlinkLeft", "BlinkRight"})
            mesh->AddBlendShapeFrame(shape, 100.0f, {Engine::Vector3(0.0f, 0.01f, 0.0f)});
        Head->SetSharedMesh(mesh);
        Eyes = Find<EyesModule>("Face");
    }
    float Blink() const { return Head->GetBlendShapeWeight(0); }
};
} // namespace

TEST_F(EyesModuleTest, BlinkClosesAndOpensTheEyesUnlessTheyAreHeldShut)
{
    Eyes->Blink();
    // Three frames in, the lid only has to be past 30 of 100, so the check does not depend on the
    // exact frame at which the blink peaks.
    Frames(3);
    EXPECT_GT(Blink(), 30.0f) << "closing over the first half of the blink";
    Frames(10);
    EXPECT_FLOAT_EQ(Blink(), 0.0f) << "open again after 0.1 s";
    EXPECT_FLOAT_EQ(Head->GetBlendShapeWeight(1), 0.0f);

    // Holding the eyes shut and letting them go both show at once: no frame runs between either
    // toggle and the check after it.
    Eyes->ToggleForceEyesClose(true);
    EXPECT_FLOAT_EQ(Blink(), 100.0f);
    // The ten frames after this call matter, because a blink shows over time and one that started
    // wrongly would go unnoticed if the weight were read straight away.
    Eyes->Blink();
    Frames(10);
    EXPECT_FLOAT_EQ(Blink(), 100.0f) << "no blink while held shut";
    Eyes->ToggleForceEyesClose(false);
    EXPECT_FLOAT_EQ(Blink(), 0.0f);
}

TEST_F(EyesModuleTest, EachEyeTurnsTowardANearTarget)
{
    Engine::Transform& target = ActiveScene().CreateGameObject("Finger").GetTransform();
    // The target is at eye height, 0.2 in front and midway between the eyes. For the left eye at x
    // = -0.03 the direction is (0.03, 0, 0.2), which normalises to about (0.15, 0, 0.99), so the
    // limits of 0.1 and 0.9 leave some room. The right eye mirrors it.
    target.SetPosition(Engine::Vector3(0.0f, 1.6f, 0.2f));
    Eyes->SetTarget(&target);
    // Ticked by hand with a whole second, which together with the scene's lerp speed of 1000 is
    // meant to bring the eyes onto the target in one call.
    Eyes->LateTick(1.0f);
    Engine::Transform* left = &Find<Engine::Transform>("EyeL")->GetTransform();
    Engine::Transform* right = &Find<Engine::Transform>("EyeR")->GetTransform();
    EXPECT_GT(left->Forward().x, 0.1f) << "the left eye turns right, toward the nose";
    EXPECT_LT(right->Forward().x, -0.1f);
    EXPECT_GT(left->Forward().z, 0.9f);
}

TEST_F(EyesModuleTest, EyesSetUpToDoSoLookAtTheMainCameraWhenNoTargetWasSet)
{
    std::string error;
    // Both actors ask for a target at start, and they differ in that Busy already has one wired to
    // Other. Other stands at x = 4, away from the camera, so the two possible targets cannot be
    // confused.
    std::string scene =
        std::string(R"({"id": 30, "name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1.6, 5]},
                                        "components": [{"type": "Camera"}]},)") +
        R"({"id": 31, "name": "Other", "transform": {"position": [4, 1.6, 0]}},
                          {"id": 40, "name": "Curious", "components": [
                            {"type": "GameObjectContext", "installers": [{"ref": 40, "component": "Actor"}]},
                            {"type": "Actor"}, {"type": "BodyReferencesModule"}, {"type": "FaceBlendshapesModule"},
                            {"type": "EyesModule", "_setupTargetAtStart": true}]},
                          {"id": 41, "name": "Busy", "components": [
                            {"type": "GameObjectContext", "installers": [{"ref": 41, "component": "Actor"}]},
                            {"type": "Actor"}, {"type": "BodyReferencesModule"}, {"type": "FaceBlendshapesModule"},
                            {"type": "EyesModule", "_setupTargetAtStart": true,
                             "_target": {"ref": 31, "component": "Transform"}}]})";
    ASSERT_TRUE(LoadScene(scene, &error)) << error;
    Frame();
    EXPECT_EQ(Find<EyesModule>("Curious")->Target(), &Find<Engine::Camera>("Eye")->GetTransform());
    EXPECT_EQ(Find<EyesModule>("Busy")->Target(), &Find<Engine::Transform>("Other")->GetTransform())
        << "a target set in the scene is kept";
}
