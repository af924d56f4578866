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

TEST_F(EyesColorModuleTest, EachHumanoidColoursBothItsIrisesFromItsListOnItsOwnMaterials)
{
    LoadHumanoid(R"({"id": 12, "name": "Neighbour", "template": "templates/Humanoid",
                     "transform": {"position": [3, 0, 0]}})");
    Engine::Color shared = SharedIris()->GetColor("_BaseColor");
    std::vector<Engine::Material*> seen;
    for (EyesColorModule* eyes : ActiveScene().FindObjectsOfType<EyesColorModule>(true))
    {
        ASSERT_GE(eyes->ColorIndex(), 0) << "a colour was drawn at start";
        std::vector<Engine::Color> colors;
        for (const char* name : {"iris_L", "iris_R"})
            for (Engine::MeshRenderer* iris : ActiveScene().FindObjectsOfType<Engine::MeshRenderer>(true))
                if (iris->GetGameObject().GetName() == name &&
                    iris->GetGameObject().GetComponentInParent<EyesColorModule>() == eyes)
                {
                    Engine::Material* material = iris->SharedMaterial().get();
                    EXPECT_NE(material, SharedIris().get()) << "an instance of the actor's own";
                    EXPECT_EQ(std::count(seen.begin(), seen.end(), material), 0);
                    seen.push_back(material);
                    colors.push_back(material->GetColor("_BaseColor"));
                }
        ASSERT_EQ(colors.size(), 2u);
        EXPECT_EQ(colors[0], colors[1]);
    }
    EXPECT_EQ(seen.size(), 4u);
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
    Frame();
    auto* left = Find<Engine::MeshRenderer>("IrisL");
    auto* right = Find<Engine::MeshRenderer>("IrisR");
    EXPECT_EQ(left->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(1, 0, 0, 1));
    Find<EyesColorModule>("Actor")->SetIrisColor(Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(left->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(right->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
    EXPECT_NE(SharedIris()->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
}
