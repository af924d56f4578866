/*
 * Connects the skin entities in the repository with the player's saved choices and the skin
 * records. Worn and claimed skins are read back from the save, while the entities' Active and
 * Claimed flags are updated alongside it. Saved ids and numbers are checked against known records
 * or weapon types before they are passed on, so a stale save entry is logged and ignored.
 */
#include "Weapons/ItemSkinService/ItemSkinService.h"

#include "Weapons/Repositories/ItemSkinRepository/ItemSkinOrderRecord.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRecord.h"

#include "engine/core/Log.h"

#include <algorithm>

void ItemSkinService::Construct(PlayerLocalDataManager& playerLocalDataManager, RecordService& recordService,
                                ItemSkinRepository& repository)
{
    _playerLocalDataManager = &playerLocalDataManager;
    _recordService = &recordService;
    _repository = &repository;
}

void ItemSkinService::SetSkin(const ItemSkinId& id)
{
    // An id without an entity changes nothing: no save and no event.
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
    // Saved before the event, so a listener that calls TryGetItemSkinId already gets the new skin.
    _playerLocalDataManager->SetItemSkin(itemId.Id, id.Id);
    OnSkinChanged.Invoke(itemId, id);
}

bool ItemSkinService::TryGetItemSkinId(const ItemId& itemId, ItemSkinId& skinId) const
{
    // The output skinId is written only on success; on false it keeps the caller's value.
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
    // The claim is saved even when the repository has no entity for the id, and Claimed reads only
    // the save.
    if (ItemSkinEntity* entity = _repository->Get(skinId))
        entity->Claimed = true;
    _playerLocalDataManager->ClaimItemSkin(skinId.Id);
}

bool ItemSkinService::Claimed(const ItemSkinId& skinId) const
{
    return _playerLocalDataManager->ItemSkinClaimed(skinId.Id);
}

// Walks the reward order and gathers skins not yet claimed, up to the quantity. False can still
// leave a partial list: asking for 3 with 2 unclaimed returns false and those 2 ids.
bool ItemSkinService::TryGetNextUnclaimedSkins(int quantity, std::vector<ItemSkinId>& skinIds) const
{
    skinIds.clear();
    const ItemSkinOrderRecord* order = _recordService->GetRecord<ItemSkinOrderRecord>();
    if (order == nullptr)
        return false;
    const std::vector<ItemSkinRecord*> skins = _recordService->GetAllRecords<ItemSkinRecord>();
    for (const Engine::AssetPath& path : order->Records)
    {
        // The order refers to skins by asset path, so they are matched by source path and not by
        // id.
        auto skin = std::find_if(skins.begin(), skins.end(),
                                 [&](const ItemSkinRecord* s) { return s->SourcePath() == path.Path; });
        if (skin == skins.end())
        {
            Engine::Log::Error("[ItemSkinService] The reward order names '{}', which is not a listed skin record",
                               path.Path);
            // A bad entry is passed over, so the rewards behind it can still be reached.
            continue;
        }
        ItemSkinId id((*skin)->Id());
        if (_playerLocalDataManager->ItemSkinClaimed(id.Id))
            continue;
        skinIds.push_back(std::move(id));
        // Checked only after an append: a quantity of 0 is never reached and collects every unclaimed skin.
        if (static_cast<int>(skinIds.size()) == quantity)
            return true;
    }
    return false;
}

std::vector<WeaponType> ItemSkinService::UnlockedWeapons() const
{
    std::vector<WeaponType> weapons;
    for (int32_t number : _playerLocalDataManager->Data().UnlockedWeapons)
    {
        // Checked as a plain number before the cast, so callers get only known weapon types and
        // never None.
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
