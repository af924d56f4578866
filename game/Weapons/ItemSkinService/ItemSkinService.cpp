#include "Weapons/ItemSkinService/ItemSkinService.h"

#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRecord.h"

#include "engine/core/Log.h"

void ItemSkinService::Construct(PlayerLocalDataManager& playerLocalDataManager, RecordService& recordService,
                                ItemSkinRepository& repository)
{
    _playerLocalDataManager = &playerLocalDataManager;
    _recordService = &recordService;
    _repository = &repository;
}

void ItemSkinService::SetSkin(const ItemSkinId& id)
{
    ItemSkinEntity* entity = _repository->Get(id);
    if (entity == nullptr)
        return;
    const ItemId itemId = entity->ItemId;
    // One active skin per item: the one worn before takes its flag off.
    ItemSkinId previous;
    if (TryGetItemSkinId(itemId, previous) && !(previous == id))
        if (ItemSkinEntity* worn = _repository->Get(previous))
            worn->Active = false;
    entity->Active = true;
    _playerLocalDataManager->SetItemSkin(itemId.Id, id.Id);
    OnSkinChanged.Invoke(itemId, id);
}

bool ItemSkinService::TryGetItemSkinId(const ItemId& itemId, ItemSkinId& skinId) const
{
    std::optional<std::string> stored = _playerLocalDataManager->TryGetItemSkinId(itemId.Id);
    if (!stored)
        return false;
    bool known = false;
    for (const ItemSkinRecord* skin : _recordService->GetAllRecords<ItemSkinRecord>())
        known = known || skin->Id() == *stored;
    if (!known)
    {
        Engine::Log::Warning("[ItemSkinService] The save wears skin '{}' on '{}', which no skin record has; ignored",
                             *stored, itemId.Id);
        return false;
    }
    skinId = ItemSkinId(*stored);
    return true;
}

void ItemSkinService::Claim(const ItemSkinId& skinId)
{
    if (ItemSkinEntity* entity = _repository->Get(skinId))
        entity->Claimed = true;
    _playerLocalDataManager->ClaimItemSkin(skinId.Id);
}

bool ItemSkinService::Claimed(const ItemSkinId& skinId) const
{
    return _playerLocalDataManager->ItemSkinClaimed(skinId.Id);
}

std::vector<WeaponType> ItemSkinService::UnlockedWeapons() const
{
    std::vector<WeaponType> weapons;
    for (int32_t number : _playerLocalDataManager->Data().UnlockedWeapons)
    {
        if (number == static_cast<int32_t>(WeaponType::None) || !IsKnownWeaponType(number))
        {
            Engine::Log::Warning("[ItemSkinService] The save unlocks weapon number {}, which names no weapon; ignored",
                                 number);
            continue;
        }
        weapons.push_back(static_cast<WeaponType>(number));
    }
    return weapons;
}
