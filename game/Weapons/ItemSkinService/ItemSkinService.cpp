#include "Weapons/ItemSkinService/ItemSkinService.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemIdRecord.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRecord.h"

#include "engine/core/Log.h"

void ItemSkinService::Construct(PlayerLocalDataManager& playerLocalDataManager, RecordService& recordService)
{
    _playerLocalDataManager = &playerLocalDataManager;
    _recordService = &recordService;
}

void ItemSkinService::SetSkin(const ItemSkinId& id)
{
    const ItemSkinRecord* skin = _recordService->GetRecord<ItemSkinRecord>(id.Id);
    if (skin == nullptr)
        return;
    const ItemIdRecord* item = nullptr;
    for (const ItemIdRecord* candidate : _recordService->GetAllRecords<ItemIdRecord>())
        if (candidate->SourcePath() == skin->ItemIdRecord.Path)
        {
            item = candidate;
            break;
        }
    if (item == nullptr)
    {
        Engine::Log::Error("[ItemSkinService] Skin '{}' belongs to '{}', which is not a listed item record", id.Id,
                           skin->ItemIdRecord.Path);
        return;
    }
    ItemId itemId = item->ToItemId();
    _playerLocalDataManager->SetItemSkin(itemId.Id, id.Id);
    OnSkinChanged.Invoke(itemId, id);
}

bool ItemSkinService::TryGetItemSkinId(const ItemId& itemId, ItemSkinId& skinId) const
{
    std::optional<std::string> stored = _playerLocalDataManager->TryGetItemSkinId(itemId.Id);
    if (!stored)
        return false;
    skinId = ItemSkinId(*stored);
    return true;
}

void ItemSkinService::Claim(const ItemSkinId& skinId)
{
    _playerLocalDataManager->ClaimItemSkin(skinId.Id);
}

bool ItemSkinService::Claimed(const ItemSkinId& skinId) const
{
    return _playerLocalDataManager->ItemSkinClaimed(skinId.Id);
}
