/*
 * Loads small scenes written as JSON text, runs a frame and checks which material each renderer
 * ends up with and what _BaseColor it holds. The tint arrives with the frame and not with the
 * load, so a test reads the untinted materials and colours between LoadScene and Frame. Identity
 * matters as much as colour: the tests compare material pointers to tell a renderer's own tinted
 * material from the shared one, and to see when actors use one together.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Skins/SkinColorModule.h"

#include "engine/render/assets/Material.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

namespace
{
// An actor whose skin renderer uses the town's shared skin material and whose colour list holds one colour.
std::string ColouredActor(int id, const std::string& name, const std::string& color)
{
    // The skin child takes the id after its actor's, so actors in one scene need ids at least two
    // apart: 10 uses 10 and 11, and the next one here starts at 20.
    std::string self = std::to_string(id), skin = std::to_string(id + 1);
    return R"({"id": )" + self + R"(, "name": ")" + name + R"(", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": )" +
           self + R"(, "component": "Actor"}]},
        {"type": "Actor"},
        {"type": "BodyReferencesModule", "_skinRenderers": [{"ref": )" +
           skin + R"(, "component": "SkinnedMeshRenderer"}]},
        {"type": "SkinColorModule", "_colors": [)" +
           color + R"(]}],
      "children": [{"id": )" +
           skin + R"(, "name": ")" + name + R"(Skin", "components": [
        {"type": "SkinnedMeshRenderer", "materials": ["materials/ActorSkinA"]}]}]})";
}

class SkinColorModuleTest : public TestSupport::ActorSceneFixture
{
};
} // namespace

TEST_F(SkinColorModuleTest, EachActorColoursItsOwnMaterialAndTheSharedOneStays)
{
    std::string error;
    ASSERT_TRUE(
        LoadScene(ColouredActor(10, "Red", "[1, 0, 0, 1]") + "," + ColouredActor(20, "Blue", "[0, 0, 1, 1]"), &error))
        << error;
    auto* red = Find<Engine::SkinnedMeshRenderer>("RedSkin");
    auto* blue = Find<Engine::SkinnedMeshRenderer>("BlueSkin");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    // Holding the pointer keeps the original material alive after both renderers have moved to
    // others, so it can still be compared and read after the frame.
    std::shared_ptr<Engine::Material> shared = red->SharedMaterial();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(blue->SharedMaterial(), shared) << "both actors start on the one skin material";
    Engine::Color skin = shared->GetColor("_BaseColor");
    Frame();

    EXPECT_EQ(red->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(blue->SharedMaterial()->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
    EXPECT_NE(red->SharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor("_BaseColor"), skin) << "the shared material keeps its colour";
    // The red channel starts at 0.93, which neither tint has (1 for red, 0 for blue), so a tint
    // written into the shared material would show in the check above.
    EXPECT_NEAR(skin.r, 0.93f, 1e-4f);
}

TEST_F(SkinColorModuleTest, OnlyTheSkinSlotsOfTheActorsRenderersAreTinted)
{
    std::string error;
    // Three cases in one actor: Face has a skin slot and an eye slot, Head wears the skin material
    // but is not listed in _skinRenderers, and Shirt wears another material.
    ASSERT_TRUE(LoadScene(R"({"id": 10, "name": "A", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"},
        {"type": "BodyReferencesModule", "_skinRenderers": [{"ref": 11, "component": "SkinnedMeshRenderer"}]},
        {"type": "SkinColorModule", "_colors": [[1, 0, 0, 1]]}],
      "children": [
        {"id": 11, "name": "Face", "components": [
          {"type": "SkinnedMeshRenderer", "materials": ["materials/ActorSkinA", "materials/EyePupil"]}]},
        {"id": 12, "name": "Head", "components": [{"type": "MeshFilter", "primitive": "Sphere"},
          {"type": "MeshRenderer", "materials": ["materials/ActorSkinA"]}]},
        {"id": 13, "name": "Shirt", "components": [{"type": "MeshFilter", "primitive": "Cube"},
          {"type": "MeshRenderer", "materials": ["materials/ActorClothes"]}]}]})",
                          &error))
        << error;
    auto* face = Find<Engine::SkinnedMeshRenderer>("Face");
    // Both colours are read before the frame, since afterwards a wrongly tinted slot would only be
    // compared with itself.
    Engine::Color pupil = face->SharedMaterials()[1]->GetColor("_BaseColor");
    Engine::Color shirt = Find<Engine::Renderer>("Shirt")->SharedMaterial()->GetColor("_BaseColor");
    Frame();
    const Engine::Color red(1, 0, 0, 1);
    EXPECT_EQ(face->SharedMaterials()[0]->GetColor("_BaseColor"), red);
    EXPECT_EQ(face->SharedMaterials()[1]->GetColor("_BaseColor"), pupil) << "the eyes keep their colour";
    // Head is reached although _skinRenderers names only Face: what they have in common is the
    // skin material they start with.
    EXPECT_EQ(Find<Engine::Renderer>("Head")->SharedMaterial()->GetColor("_BaseColor"), red) << "head matches face";
    EXPECT_EQ(Find<Engine::Renderer>("Shirt")->SharedMaterial()->GetColor("_BaseColor"), shirt);
}

TEST_F(SkinColorModuleTest, ActorsThatDrewOneColourShareOneSkinMaterialSoTheyBatch)
{
    std::string error;
    ASSERT_TRUE(LoadScene(ColouredActor(10, "RedA", "[1, 0, 0, 1]") + "," + ColouredActor(20, "RedB", "[1, 0, 0, 1]") +
                              "," + ColouredActor(30, "Blue", "[0, 0, 1, 1]"),
                          &error))
        << error;
    Frame();
    std::shared_ptr<Engine::Material> redA = Find<Engine::SkinnedMeshRenderer>("RedASkin")->SharedMaterial();
    std::shared_ptr<Engine::Material> blue = Find<Engine::SkinnedMeshRenderer>("BlueSkin")->SharedMaterial();
    // Pointers are compared because two separate materials of the same red would pass a colour
    // check and still not be shared.
    EXPECT_EQ(Find<Engine::SkinnedMeshRenderer>("RedBSkin")->SharedMaterial(), redA);
    EXPECT_NE(blue, redA);
    EXPECT_EQ(redA->GetColor("_BaseColor"), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(blue->GetColor("_BaseColor"), Engine::Color(0, 0, 1, 1));
    EXPECT_TRUE(redA->EnableInstancing()) << "the skin material keeps allowing instanced draws";

    // Drawing a colour again changes only that actor's slots, never the material it shared.
    Find<Velmora::Actors::SkinColorModule>("RedA")->SetupColor();
    // RedA's list holds a single colour, so the second draw gives red again; RedB must still hold
    // the very same material object.
    EXPECT_EQ(Find<Engine::SkinnedMeshRenderer>("RedBSkin")->SharedMaterial(), redA);
    EXPECT_EQ(redA->GetColor("_BaseColor"), Engine::Color(1, 0, 0, 1));
}
