/*
 * Builds skin entities from records and the player's saved choices and keeps them in one map. Get
 * makes an entity the first time its id is asked for, and GetAll goes through Get, so both hand
 * out the same objects. Construct must run before anything else here, because the other methods
 * use its pointers unchecked.
 */
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRepository.h"

#include "Weapons/Repositories/ItemSkinRepository/DefaultWeaponIconRecord.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemIdRecord.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRecord.h"

#include "engine/core/Log.h"

void ItemSkinRepository::Construct(RecordService& recordService, PlayerLocalDataManager& playerLocalDataManager)
{
    _assetService = &recordService;
    _playerLocalDataManager = &playerLocalDataManager;
}

void ItemSkinRepository::Initialize()
{
    _defaultWeaponIconRecord = _assetService->GetRecord<DefaultWeaponIconRecord>();
}

WeaponIcon ItemSkinRepository::GetWeaponIcon(const ItemId& itemId) const
{
    // Null before Initialize has run, or when the lookup there gave nothing.
    if (_defaultWeaponIconRecord == nullptr)
        return {};
    return _defaultWeaponIconRecord->GetWeaponIcon(itemId, *_assetService);
}

std::optional<ItemId> ItemSkinRepository::ItemOf(const ItemSkinRecord& skin) const
{
    return ItemOfRecord(skin.ItemIdRecord.Path);
}

std::optional<ItemId> ItemSkinRepository::ItemOfRecord(const std::string& itemRecordPath) const
{
    // A scan over all item records; the first with an equal path wins.
    for (const ItemIdRecord* candidate : _assetService->GetAllRecords<ItemIdRecord>())
        if (candidate->SourcePath() == itemRecordPath)
            return candidate->ToItemId();
    return std::nullopt;
}

ItemSkinEntity* ItemSkinRepository::Get(const ItemSkinId& id)
{
    // A cached entity is returned as it stands: its flags are not read from the saved data again.
    if (auto it = _entities.find(id); it != _entities.end())
        return it->second.get();
    const ItemSkinRecord* skin = _assetService->GetRecord<ItemSkinRecord>(id.Id);
    if (skin == nullptr)
        return nullptr;
    std::optional<ItemId> item = ItemOf(*skin);
    if (!item)
    {
        Engine::Log::Error("[ItemSkinRepository] Skin '{}' belongs to '{}', which is not a listed item record", id.Id,
                           skin->ItemIdRecord.Path);
        // Failures are not cached, so a later request tries again and logs again.
        return nullptr;
    }
    auto entity = std::make_unique<ItemSkinEntity>();
    entity->Id = id;
    entity->ItemId = *item;
    entity->Mesh = skin->Mesh.Path;
    entity->Material = skin->Material.Path;
    entity->Icon = skin->Icon.Path;
    // A skin is active only if the saved choice for its item is this very id: with \"gold\" saved,
    // \"gold\" starts active and the item's other skins do not. With no saved choice, none does.
    const std::optional<std::string> active = _playerLocalDataManager->TryGetItemSkinId(item->Id);
    entity->Active = active && *active == id.Id;
    entity->Claimed = _playerLocalDataManager->ItemSkinClaimed(id.Id);
    // Taken before the move empties the owner. The map holds unique pointers, so the address stays
    // valid when the map grows.
    ItemSkinEntity* made = entity.get();
    _entities.emplace(id, std::move(entity));
    return made;
}

std::vector<ItemSkinEntity*> ItemSkinRepository::GetAll()
{
    std::vector<ItemSkinEntity*> all;
    // Skins for which Get returns null are left out, so the result can be shorter than the record
    // list.
    for (const ItemSkinRecord* skin : _assetService->GetAllRecords<ItemSkinRecord>())
        if (ItemSkinEntity* entity = Get(ItemSkinId(skin->Id())))
            all.push_back(entity);
    return all;
}
