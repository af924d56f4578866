/*
 * Checks how eye colours reach the iris materials: actors colour their irises without touching the
 * shared eye material, and actors with the same colour share one material. The first test loads
 * two template humanoids and compares material pointers, whatever colours they drew. The second
 * builds a small actor with a single listed colour, so its result is known, then recolours it by
 * hand.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Eyes/EyesColorModule.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/MeshRenderer.h"

using Velmora::Actors::EyesColorModule;

namespace
{
class EyesColorModuleTest : public TestSupport::HumanoidSceneFixture
{
protected:
    std::shared_ptr<Engine::Material> SharedIris()
    {
        return Engine::RenderWorld::Of(Runtime).Assets().LoadMaterial("materials/EyeIris");
    }
};
} // namespace

TEST_F(EyesColorModuleTest, EachHumanoidColoursBothItsIrisesFromItsListOnTheMaterialOfThatColour)
{
    LoadHumanoid(R"({"id": 12, "name": "Neighbour", "template": "templates/Humanoid",
                     "transform": {"position": [3, 0, 0]}})");
    // Copied by value, so the last check still compares against this colour even if the material
    // were changed in between.
    Engine::Color shared = SharedIris()->GetColor("_BaseColor");
    // Per humanoid: the colour it drew and the one material both its irises wear.
    std::vector<std::pair<int, Engine::Material*>> drawn;
    for (EyesColorModule* eyes : ActiveScene().FindObjectsOfType<EyesColorModule>(true))
    {
        ASSERT_GE(eyes->ColorIndex(), 0) << "a colour was drawn at start";
        std::vector<Engine::Material*> materials;
        // Both humanoids have irises of these names, so the owner is settled by the eyes module
        // found up the hierarchy. With names in the outer loop, entry 0 is the left iris and entry
        // 1 the right.
        for (const char* name : {"iris_L", "iris_R"})
            for (Engine::MeshRenderer* iris : ActiveScene().FindObjectsOfType<Engine::MeshRenderer>(true))
                if (iris->GetGameObject().GetName() == name &&
                    iris->GetGameObject().GetComponentInParent<EyesColorModule>() == eyes)
                    materials.push_back(iris->SharedMaterial().get());
        // Guards the two indexed reads below, and also catches an iris found twice.
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_NE(materials[0], SharedIris().get()) << "not the shared eye material itself";
        EXPECT_EQ(materials[0], materials[1]) << "both irises on one material, so they draw instanced";
        drawn.emplace_back(eyes->ColorIndex(), materials[0]);
    }
    ASSERT_EQ(drawn.size(), 2u);
    // Comparing the two answers holds for every outcome of the draw: indices 2 and 2 demand one
    // material, 2 and 5 demand two.
    EXPECT_EQ(drawn[0].first == drawn[1].first, drawn[0].second == drawn[1].second)
        << "humanoids share the material exactly when they drew the same colour";
    EXPECT_EQ(SharedIris()->GetColor("_BaseColor"), shared) << "the shared eye material keeps its colour";
}

TEST_F(EyesColorModuleTest, OlderListNameIsReadAndSetIrisColourReachesEveryIris)
{
    std::string error;
    ASSERT_TRUE(LoadScene(R"({"id": 10, "name": "Actor", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"},
        {"type": "EyesColorModule", "_eyesData": [[1, 0, 0, 1]], "_irisColorName": "_BaseColor",
         "_irisRenderers": [{"ref": 11, "component": "MeshRenderer"}, {"ref": 12, "component": "MeshRenderer"}]}],
      "children": [
        {"id": 11, "name": "IrisL", "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                                   {"type": "MeshRenderer", "materials": ["materials/EyeIris"]}]},
        {"id": 12, "name": "IrisR", "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                                   {"type": "MeshRenderer", "materials": ["materials/EyeIris"]}]}]})",
                          &error))
        << error;
    // The colour is applied as the actor starts, so a frame has to run before the materials are
    // read.
    Frame();
    auto* left = Find<Engine::MeshRenderer>("IrisL");
    auto* right = Find<Engine::MeshRenderer>("IrisR");
    // The list holds red alone, so a draw from it can only give red.
    EXPECT_EQ(left->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(1, 0, 0, 1));
    // Blue is not in the list: a colour set by hand need not be one of the listed ones.
    Find<EyesColorModule>("Actor")->SetIrisColor(Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(left->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(right->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
    // The irises were given this material in the scene, yet the blue must not reach it, or others
    // wearing it would change too.
    EXPECT_NE(SharedIris()->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
}
