#pragma once
// Owns and wears weapon skins for the player: claiming adds a skin to the player record's claimed list, and
// setting one makes it its item's active skin there (and the only active one of its item among the skin
// entities) and announces the change. What the save names is checked against the records: unknown skins and
// weapon numbers are logged and ignored, and stay in the save untouched. A single instance bound by the
// game-wide services installer; main thread only.

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemId.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinId.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRepository.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Event.h"

#include <vector>

class ItemSkinService
{
public:
    void Construct(PlayerLocalDataManager& playerLocalDataManager, RecordService& recordService,
                   ItemSkinRepository& repository);

    // Makes the skin its item's active skin in the player record (saved at once), clears the item's previous
    // skin's Active, and raises OnSkinChanged. A skin without a record, or whose item record is not listed, is
    // logged and changes nothing.
    void SetSkin(const ItemSkinId& id);
    // The item's saved active skin; false when none is saved or the saved one has no skin record.
    bool TryGetItemSkinId(const ItemId& itemId, ItemSkinId& skinId) const;
    // Gives the skin to the player: listed once among the claimed skins and saved only when it is new.
    void Claim(const ItemSkinId& skinId);
    bool Claimed(const ItemSkinId& skinId) const;
    // The first `quantity` skins of the reward order that the player record does not list as claimed: true when
    // that many were found, else false with every unclaimed one found. Asks the record, not the cached
    // entities, so skins claimed earlier in the run are skipped; claims nothing.
    bool TryGetNextUnclaimedSkins(int quantity, std::vector<ItemSkinId>& skinIds) const;
    // The unlocked weapons of the save that name a weapon kind.
    std::vector<WeaponType> UnlockedWeapons() const;

    Engine::Event<const ItemId&, const ItemSkinId&> OnSkinChanged;

private:
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    RecordService* _recordService = nullptr;
    ItemSkinRepository* _repository = nullptr;
};
