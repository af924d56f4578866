/*
 * Keeps the player record in memory and decides when it is written to storage. The first Construct
 * loads it, and an unreadable record is renamed out of the way or, failing that, blocks saving for
 * the session. The change methods edit the record and, apart from ChangeMoney, save it at once.
 * Save remembers the JSON it last stored, and SaveIfChanged compares against that to catch changes
 * not yet written.
 */
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"

#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <ctime>

void PlayerLocalDataManager::Construct(SaveLoadService& saveLoadService)
{
    // Only the first injection loads. A later one just replaces the service, because loading again
    // would drop changes not yet saved, such as money.
    bool firstInjection = _saveLoadService == nullptr;
    _saveLoadService = &saveLoadService;
    if (firstInjection)
        Load();
}

void PlayerLocalDataManager::Serialize(Engine::Archive& archive)
{
    archive.Field("_useDebugData", _useDebugData);
    archive.Field("_debugMoney", _debugMoney);
}

void PlayerLocalDataManager::Load()
{
    if (_saveLoadService->KeyExists(PLAYER_LOCAL_DATA))
    {
        if (std::optional<PlayerLocalData> loaded = _saveLoadService->Load<PlayerLocalData>(PLAYER_LOCAL_DATA))
        {
            _data = std::move(*loaded);
            // The baseline is the loaded record converted back to JSON, not the stored text. A
            // record that merely lacks a newer field therefore does not count as changed.
            _stored = _data;
        }
        else if (KeepUnreadableRecordAside())
        {
            // The rename has freed the main key by now, so this save cannot overwrite the
            // unreadable record.
            _data = PlayerLocalData{};
            Save();
        }
        else
        {
            _data = PlayerLocalData{};
            _savingBlocked = true;
            Engine::Log::Error("[PlayerLocalDataManager] The stored player record could not be read nor kept aside; "
                               "it is left as it is and nothing will be saved this session");
        }
    }
    else
    {
        _data = PlayerLocalData{};
        Save();
    }
    if (_useDebugData)
    {
        // Not saved by itself: only a later save of the whole record keeps it.
        _data.Money = _debugMoney;
        // Makes the override part of the baseline. With 1000 stored and an override of 3000,
        // SaveIfChanged sees no difference and storage keeps 1000 until another change is saved.
        _stored = _data;
    }
}

bool PlayerLocalDataManager::KeepUnreadableRecordAside()
{
    // The key ends in the current time in seconds, for example "PlayerData.corrupt-1700000000". If
    // that is taken, "-2" is appended, then "-3" and so on, so an earlier kept record is not
    // replaced.
    std::string base = std::string(PLAYER_LOCAL_DATA) + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string key = base;
    for (int attempt = 2; _saveLoadService->KeyExists(key) && attempt < 100; ++attempt)
        key = base + "-" + std::to_string(attempt);
    if (!_saveLoadService->Rename(PLAYER_LOCAL_DATA, key))
        return false;
    Engine::Log::Error("[PlayerLocalDataManager] The stored player record could not be read; it was kept under \"{}\" "
                       "and a new record was started",
                       key);
    return true;
}

// Writes the whole record even if nothing changed; the comparison is left to SaveIfChanged.
void PlayerLocalDataManager::Save()
{
    if (_savingBlocked)
    {
        Engine::Log::Warning(
            "[PlayerLocalDataManager] Not saved: the unreadable stored record must not be overwritten");
        return;
    }
    nlohmann::json record = _data;
    // A failed save (logged by the store) keeps the old _stored, so the next SaveIfChanged tries again.
    if (_saveLoadService->Save(PLAYER_LOCAL_DATA, record))
        _stored = std::move(record);
}

// Does not save, so frequent money changes cost no write. SaveIfChanged or the next saving change
// stores the new sum.
void PlayerLocalDataManager::ChangeMoney(int amount)
{
    _data.Money += amount;
    OnDataChanged.Invoke();
}

void PlayerLocalDataManager::RateUsShown()
{
    _data.RateUsShown = true;
    // Raised before Save, here and in the methods below, so anything a listener changes in the
    // record during the call goes into the same save.
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::SoundToggle(bool toggle)
{
    _data.SoundEnabled = toggle;
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::Spin()
{
    _data.SpinIndex += 1;
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::ChangeWeaponsUnlocked(int weaponID)
{
    _data.UnlockedWeapons.insert(weaponID);
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::ChangeQuestCompleted(const std::string& questID)
{
    _data.CompletedQuests.insert(questID);
    OnQuestComplete.Invoke(questID);
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::ChangeCurrentSkin(SkinType skinType)
{
    _data.SelectedSkin = skinType;
    // This is a plain std::function, and calling an empty one throws, hence the test.
    if (OnSkinChanged)
        OnSkinChanged(skinType);
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::TryToAddPurchasedInApp(const std::string& sku)
{
    // insert reports false for a product already held; then there is neither an event nor a save.
    if (!_data.PurchasedInApps.insert(sku).second)
        return;
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::GrantNoAds(bool grand)
{
    _data.NoAdsPurchased = true;
    // A later grant with grand false leaves an earlier GrandNoAdsPurchased set.
    if (grand)
        _data.GrandNoAdsPurchased = true;
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::TryToAddGrantedMoneyPack(const std::string& sku)
{
    if (!_data.GrantedMoneyPacks.insert(sku).second)
        return;
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::ChangeLanguage(int index)
{
    _data.Language = index;
    Save();
}

void PlayerLocalDataManager::SaveHighScore(int points)
{
    // Takes the points as given, without comparing them to the current high score.
    _data.HighScore = points;
    Save();
}

void PlayerLocalDataManager::SetItemSkin(const std::string& itemId, const std::string& skinId)
{
    _data.ActiveItemSkins[itemId] = skinId;
    OnDataChanged.Invoke();
    Save();
}

void PlayerLocalDataManager::ClaimItemSkin(const std::string& skinId)
{
    // The claimed skins are a vector to keep their order, so duplicates have to be refused here.
    if (ItemSkinClaimed(skinId))
        return;
    _data.ClaimedItemSkins.push_back(skinId);
    Save();
}

void PlayerLocalDataManager::ResetData()
{
    // While saving is blocked the unreadable record must stay, so only the record in memory is
    // reset and Save just logs a warning.
    if (!_savingBlocked)
        _saveLoadService->Clear<PlayerLocalData>(PLAYER_LOCAL_DATA);
    _data = PlayerLocalData{};
    Save();
}

void PlayerLocalDataManager::SaveData()
{
    Save();
}

void PlayerLocalDataManager::SaveIfChanged()
{
    // The service is null until Construct has run, and Dispose may come before that. Returning
    // when blocked also spares a warning on each pause or focus loss.
    if (_saveLoadService == nullptr || _savingBlocked)
        return;
    // A store that found its file damaged while running starts again empty: the whole record goes into it.
    if (nlohmann::json(_data) != _stored || !_saveLoadService->KeyExists(PLAYER_LOCAL_DATA))
        Save();
}

std::optional<std::string> PlayerLocalDataManager::TryGetItemSkinId(const std::string& itemId) const
{
    auto it = _data.ActiveItemSkins.find(itemId);
    if (it == _data.ActiveItemSkins.end())
        return std::nullopt;
    // Returns a copy, which stays valid when the map changes later.
    return it->second;
}

bool PlayerLocalDataManager::ItemSkinClaimed(const std::string& skinId) const
{
    return std::find(_data.ClaimedItemSkins.begin(), _data.ClaimedItemSkins.end(), skinId) !=
           _data.ClaimedItemSkins.end();
}

void PlayerLocalDataManager::Dispose()
{
    // A quit between a money change and the next named save must not lose the money.
    SaveIfChanged();
}
