#pragma once
// Turns skin records plus the player's saved choices into run-time skin entities: built on first request,
// the same entity afterwards, so flag changes stay visible to every caller. A single instance bound by the
// game-wide services installer; main thread only.

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinEntity.h"
#include "Weapons/Repositories/ItemSkinRepository/WeaponIcon.h"

#include "engine/di/Lifecycle.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class DefaultWeaponIconRecord;
class ItemSkinRecord;

class ItemSkinRepository : public Engine::IInitializable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable>;

    void Construct(RecordService& recordService, PlayerLocalDataManager& playerLocalDataManager);
    // Reads the default icon record once, when the container starts.
    void Initialize() override;

    // The entity of a skin id; null (logged) for an id without a skin record or whose item record is not listed.
    ItemSkinEntity* Get(const ItemSkinId& id);
    // The item a skin record belongs to; none when its item record is not listed.
    std::optional<ItemId> ItemOf(const ItemSkinRecord& skin) const;
    // The item of the item record at a content path; none when no listed item record was loaded from there.
    std::optional<ItemId> ItemOfRecord(const std::string& itemRecordPath) const;
    // Every skin of the records, built as needed, in the record service's order.
    std::vector<ItemSkinEntity*> GetAll();
    // The icon an item shows without a skin; empty when the default icon record lacks it or there is none.
    WeaponIcon GetWeaponIcon(const ItemId& itemId) const;

private:
    RecordService* _assetService = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    const DefaultWeaponIconRecord* _defaultWeaponIconRecord = nullptr;
    std::unordered_map<ItemSkinId, std::unique_ptr<ItemSkinEntity>> _entities;
};
