/*
 * Checks how a bird model puts on skins: the saved one at start, later changes, stepping through
 * the list and repairing the list against the enum. The fixture chains a store in a temporary
 * folder, the save service and the player data, and binds the last in a container. Make then
 * builds a model from JSON with a given skin list and injects it, so a test that needs a saved
 * skin has to set it before calling Make.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "Player/Skins/SkinChanger.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"
#include "platform/savekit/KeyValueSaveStore.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// A bird model with one paw and one wing over the real save record; the skins use the game's materials.
class SkinChangerTest : public TestSupport::RuntimeFixture
{
protected:
    // Folder comes before Store because the store's path is built from it; in reverse order of
    // destruction the store also closes before the folder goes.
    StorageTestSupport::TempFolder Folder;
    Platform::KeyValueSaveStore Store{Folder.Path() / Platform::KeyValueSaveStore::FileName};
    SaveLoadService SaveLoad;
    PlayerLocalDataManager Player;
    DiContainer Container{Runtime};
    SkinChanger* Changer = nullptr;
    MeshRenderer* Paw = nullptr;
    MeshRenderer* Wing = nullptr;

    SkinChangerTest()
    {
        // Each object is handed the one before it, so the order is fixed: store, save service,
        // player data, container.
        SaveLoad.Construct(Store);
        Player.Construct(SaveLoad);
        Container.Bind<PlayerLocalDataManager>().FromInstance(Player);
    }

    // The type is a plain int so that a test can write a value the enum doesn't have, such as 7.
    // Paw and wing share one material, which lets a check of the paw stand for the skin.
    static nlohmann::json Skin(int type, const char* material)
    {
        return {{"SkinType", type},
                {"PawMaterial", material},
                {"WingMaterial", material},
                {"WingSilhouetteMaterial", "materials/BirdWing"}};
    }
    static nlohmann::json BothSkins() { return {Skin(0, "materials/BirdBeak"), Skin(1, "materials/BirdGold")}; }

    // A second call adds another model and points Changer, Paw and Wing at it; the earlier model
    // stays in the scene until the fixture ends.
    void Make(const nlohmann::json& skins)
    {
        nlohmann::json document = {
            {"objects",
             {{{"id", 1},
               {"name", "Model"},
               {"components",
                {{{"type", "SkinChanger"},
                  {"_pawRenderers", {{{"ref", 2}, {"component", "MeshRenderer"}}}},
                  {"_wingRenderers", {{{"ref", 3}, {"component", "MeshRenderer"}}}},
                  {"_availableSkins", skins}}}},
               {"children",
                {{{"id", 2},
                  {"name", "Paw"},
                  {"components", {{{"type", "MeshRenderer"}, {"materials", {"materials/BirdBeak"}}}}}},
                 {{"id", 3},
                  {"name", "Wing"},
                  {"components", {{{"type", "MeshRenderer"}, {"materials", {"materials/BirdWing"}}}}}}}}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Changer = roots.front()->GetComponent<SkinChanger>();
        // The children are reached by position, so Paw must stay first and Wing second in the
        // document.
        Paw = roots.front()->GetTransform().GetChild(0)->GetGameObject().GetComponent<MeshRenderer>();
        Wing = roots.front()->GetTransform().GetChild(1)->GetGameObject().GetComponent<MeshRenderer>();
    }
    std::string PawMaterial() const { return Paw->SharedMaterial()->GetName(); }
    // Destroys the models while the player data and the container they were injected from still
    // exist.
    ~SkinChangerTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(SkinChangerTest, TheSavedSkinIsWornAndAChangeShowsAtOnceWhileEnabled)
{
    // Saved before the model exists, so the changer has to read it from the record and can't rely
    // on hearing the change.
    Player.ChangeCurrentSkin(SkinType::Gold);
    Make(BothSkins());
    EXPECT_EQ(Changer->CurrentSkinType(), SkinType::Gold);
    EXPECT_NE(PawMaterial().find("BirdGold"), std::string::npos);
    // The wing wears two materials, the skin's own and the silhouette at index 1.
    ASSERT_EQ(Wing->MaterialCount(), 2);
    EXPECT_NE(Wing->SharedMaterials()[1]->GetName().find("BirdWing"), std::string::npos);
    // No frame runs between the change and the check, so the new skin has to be applied within the
    // call itself.
    Player.ChangeCurrentSkin(SkinType::Default);
    EXPECT_NE(PawMaterial().find("BirdBeak"), std::string::npos);
    // Disabled, the bird keeps what it wears.
    Changer->SetEnabled(false);
    Player.ChangeCurrentSkin(SkinType::Gold);
    EXPECT_EQ(Changer->CurrentSkinType(), SkinType::Default);
}

TEST_F(SkinChangerTest, NextSkinWrapsAndAnEmptyListIsLeftAlone)
{
    Make(BothSkins());
    Changer->ApplySkin(SkinType::Gold);
    // Gold is last in the list of two, so the next skin wraps round to the first.
    Changer->ApplyNextSkin();
    EXPECT_EQ(Changer->CurrentSkinType(), SkinType::Default);
    Changer->ApplyNextSkin();
    EXPECT_EQ(Changer->CurrentSkinType(), SkinType::Gold);

    // With no entries there is nothing to step to or find, and the paw must keep the material from
    // its document.
    Make(nlohmann::json::array());
    const std::string before = PawMaterial();
    Changer->ApplyNextSkin();
    Changer->ApplySkin(SkinType::Gold);
    EXPECT_EQ(PawMaterial(), before);
}

TEST_F(SkinChangerTest, UpdatingByTheEnumAddsMissingTypesAndDropsUnknownOnes)
{
    Make({Skin(1, "materials/BirdGold"), Skin(7, "materials/BirdGold")});
    Changer->UpdateSkinsByEnum();
    const auto& skins = Changer->AvailableSkins();
    ASSERT_EQ(skins.size(), 2u);
    // Gold keeps its place, 7 is dropped and the missing Default is added at the end with no
    // materials, so the result follows the old list and not the enum's order.
    EXPECT_EQ(skins[0].SkinType, SkinType::Gold);
    EXPECT_EQ(skins[1].SkinType, SkinType::Default);
    EXPECT_TRUE(skins[1].PawMaterial.Empty());
}
