#pragma once
// Single owner of the player record: loads it at injection (or creates and stores a first-start record), applies
// the named changes the features ask for, raises the change events and saves the whole record under
// "PlayerData". Money changes only update the record; they reach storage with the next save, which also happens
// when the application is paused or loses focus (through the installers) and when the container disposes
// (quit). Bound once per container by GlobalInstaller or PlayerLocalDataManagerInstaller. Main thread only.

#include "GameSystems/PlayerLocalData/PlayerLocalData.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Engine
{
class Archive;
}

class PlayerLocalDataManager final : public Engine::IDisposable
{
public:
    static constexpr const char* PLAYER_LOCAL_DATA = "PlayerData";

    // Keeps the service and loads the record at once.
    void Construct(SaveLoadService& saveLoadService);
    // Scene data of PlayerLocalDataManagerInstaller: the developer money override.
    void Serialize(Engine::Archive& archive);

    // The record itself. Features that set fields here directly call SaveData() afterwards.
    PlayerLocalData& Data() { return _data; }
    const PlayerLocalData& Data() const { return _data; }

    void ChangeMoney(int amount);
    void RateUsShown();
    void SoundToggle(bool toggle);
    void Spin();
    void ChangeWeaponsUnlocked(int weaponID);
    void ChangeQuestCompleted(const std::string& questID);
    void ChangeCurrentSkin(SkinType skinType);
    void TryToAddPurchasedInApp(const std::string& sku);
    void TryToAddGrantedMoneyPack(const std::string& sku);
    // A no-ads product granted: sets NoAdsPurchased, and GrandNoAdsPurchased too for the grand product.
    void GrantNoAds(bool grand);
    void ChangeLanguage(int index);
    void SaveHighScore(int points);
    void SetItemSkin(const std::string& itemId, const std::string& skinId);
    void ClaimItemSkin(const std::string& skinId);
    // Deletes the stored record and stores a first-start record in its place.
    void ResetData();
    void SaveData();
    // Saves only when the record differs from what was last stored, or the store no longer holds it (pause, focus
    // loss, quit).
    void SaveIfChanged();

    // The id of the skin stored for the item, if any.
    std::optional<std::string> TryGetItemSkinId(const std::string& itemId) const;
    bool ItemSkinClaimed(const std::string& skinId) const;

    void Dispose() override;

    Engine::Event<> OnDataChanged;
    Engine::Event<const std::string&> OnQuestComplete;
    std::function<void(SkinType)> OnSkinChanged;

private:
    void Load();
    // Moves an unreadable stored record to a key of its own so the fresh record never overwrites it.
    bool KeepUnreadableRecordAside();
    void Save();

    SaveLoadService* _saveLoadService = nullptr;
    PlayerLocalData _data;
    bool _useDebugData = false;
    int _debugMoney = 3000;
    // The record as last stored (or as loaded with the developer override): SaveIfChanged compares against it.
    nlohmann::json _stored;
    // Set when an unreadable record could not be kept aside: saving would overwrite it, so nothing is saved.
    bool _savingBlocked = false;
};
