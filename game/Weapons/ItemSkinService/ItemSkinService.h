#pragma once
// Owns and wears weapon skins for the player: claiming adds a skin to the player record's claimed list, and
// setting one makes it its item's active skin there and announces the change. The skins' run-time entries and
// the reward order come with the weapon features; this is the part the core features call. A single instance
// bound by the game-wide services installer; main thread only.

#include "Weapons/Repositories/ItemSkinRepository/ItemId.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinId.h"

#include "engine/core/Event.h"

class PlayerLocalDataManager;
class RecordService;

class ItemSkinService
{
public:
    void Construct(PlayerLocalDataManager& playerLocalDataManager, RecordService& recordService);

    // Makes the skin its item's active skin in the player record (saved at once) and raises OnSkinChanged. A
    // skin without a record, or whose item record is not listed, is logged and changes nothing.
    void SetSkin(const ItemSkinId& id);
    // The item's saved active skin; false when none is saved.
    bool TryGetItemSkinId(const ItemId& itemId, ItemSkinId& skinId) const;
    // Gives the skin to the player: listed once among the claimed skins and saved only when it is new.
    void Claim(const ItemSkinId& skinId);
    bool Claimed(const ItemSkinId& skinId) const;

    Engine::Event<const ItemId&, const ItemSkinId&> OnSkinChanged;

private:
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    RecordService* _recordService = nullptr;
};
