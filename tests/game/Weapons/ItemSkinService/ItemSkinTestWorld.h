#pragma once
// A small world for skin tests: weapon and skin records in a temporary content folder, the record service
// over them, and the player record saved in a temporary data folder.

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "Weapons/ItemSkinService/ItemSkinService.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/ContentDirectory.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"
#include "platform/savekit/KeyValueSaveStore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace ItemSkinTestSupport
{

class ItemSkinTestWorld
{
public:
    ItemSkinTestWorld()
    {
        // Record order: Pistol's gold skin, the harpoon's rust skin, then Pistol's camo skin, so Pistol ends on
        // camo when every skin is worn in turn; last a stray skin whose item record is not listed.
        WriteAsset(
            "records/MasterRecord",
            {{"Records",
              {"records/Items/Pistol", "records/Items/Harpoon", "records/Skins/PistolGold", "records/Skins/HarpoonRust",
               "records/Skins/PistolCamo", "records/Skins/Stray", "records/Skins/RewardOrder", "records/Icons"}}});
        WriteAsset("records/Items/Pistol", {{"type", "ItemIdRecord"}});
        WriteAsset("records/Items/Harpoon", {{"type", "ItemIdRecord"}, {"customId", "harpoon"}});
        WriteAsset("records/Items/Unlisted", {{"type", "ItemIdRecord"}});
        WriteAsset(
            "records/Skins/PistolGold",
            {{"type", "ItemSkinRecord"}, {"ItemIdRecord", "records/Items/Pistol"}, {"Icon", "ui/sprites/PistolGold"}});
        WriteAsset("records/Skins/HarpoonRust",
                   {{"type", "ItemSkinRecord"}, {"customId", "rust"}, {"ItemIdRecord", "records/Items/Harpoon"}});
        WriteAsset("records/Skins/PistolCamo", {{"type", "ItemSkinRecord"}, {"ItemIdRecord", "records/Items/Pistol"}});
        WriteAsset("records/Skins/Stray", {{"type", "ItemSkinRecord"}, {"ItemIdRecord", "records/Items/Unlisted"}});
        // Rewards go camo, rust, gold; only the pistol has a default icon.
        WriteAsset(
            "records/Skins/RewardOrder",
            {{"type", "ItemSkinOrderRecord"},
             {"Records", {"records/Skins/PistolCamo", "records/Skins/HarpoonRust", "records/Skins/PistolGold"}}});
        WriteAsset("records/Icons",
                   {{"type", "DefaultWeaponIconRecord"},
                    {"weaponIcons", {{{"ItemId", "records/Items/Pistol"}, {"Icon", "ui/sprites/Pistol"}}}}});
        WriteAsset("ui/sprites/Pistol", {{"texture", "ui/textures/Pistol.png"}});
        WriteAsset("ui/sprites/PistolGold", {{"texture", "ui/textures/PistolGold.png"}});

        Engine::RuntimeOptions options;
        options.ContentDirectory = _content.Path().string();
        options.DataDirectory = _data.Path().string();
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        nlohmann::json document = {
            {"objects",
             {{{"id", 1},
               {"name", "Records"},
               {"components", {{{"type", "RecordService"}, {"masterRecord", "records/MasterRecord"}}}}}}}};
        Runtime->Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(document, "records.json", Runtime->Scenes().PersistentScene(),
                                                          nullptr, Runtime->Assets());
        Runtime->Behaviours().EndBatch(roots);
        Records = roots.front()->GetComponent<RecordService>();

        _store = std::make_unique<Platform::KeyValueSaveStore>(_data.Path() / Platform::KeyValueSaveStore::FileName);
        _saveLoad.Construct(*_store);
        Player.Construct(_saveLoad);
        Repository.Construct(*Records, Player);
        Repository.Initialize();
        Skins.Construct(Player, *Records, Repository);
    }

    // The player record as stored, read through a second store the way a restarted game would read it.
    nlohmann::json Stored() const
    {
        Platform::KeyValueSaveStore reader(_data.Path() / Platform::KeyValueSaveStore::FileName);
        return reader.LoadJson(PlayerLocalDataManager::PLAYER_LOCAL_DATA).value_or(nlohmann::json::object());
    }

    // Copies an asset of the game's own content (a template) into this world's content folder.
    void CopyContent(const std::string& path)
    {
        std::filesystem::path source = std::filesystem::path(Engine::BuiltInContentDirectory()) / (path + ".json");
        WriteAsset(path, nlohmann::json::parse(StorageTestSupport::ReadFile(source)));
    }

    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    RecordService* Records = nullptr;
    PlayerLocalDataManager Player;
    ItemSkinRepository Repository;
    ItemSkinService Skins;

private:
    void WriteAsset(const std::string& path, const nlohmann::json& content)
    {
        std::filesystem::path file = _content.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        StorageTestSupport::WriteFile(file, content.dump());
    }

    StorageTestSupport::TempFolder _content;
    StorageTestSupport::TempFolder _data;
    std::unique_ptr<Platform::KeyValueSaveStore> _store;
    SaveLoadService _saveLoad;
};

} // namespace ItemSkinTestSupport
