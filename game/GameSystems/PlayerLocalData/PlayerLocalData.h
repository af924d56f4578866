#pragma once
// The player's progress and settings on this device. A new object holds the values of a first start.
// Owned by PlayerLocalDataManager, which saves it whole under "PlayerData"; readers only read it, except the
// avatar and purchase features, which set their fields and then ask the manager to save. Main thread only.

#include "GameSystems/PlayerLocalData/SkinType.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class PlayerLocalData
{
public:
    int32_t Money = 1000;
    std::set<int32_t> UnlockedWeapons;
    std::set<std::string> CompletedQuests;
    // Store product ids bought and granted.
    std::set<std::string> PurchasedInApps;
    // Money-pack product ids already granted.
    std::set<std::string> GrantedMoneyPacks;
    // Item id -> id of its active skin.
    std::map<std::string, std::string> ActiveItemSkins;
    // Claimed item skin ids, each once, in the order claimed.
    std::vector<std::string> ClaimedItemSkins;
    SkinType SelectedSkin = SkinType::Default;
    // Gun-shop spins made.
    int32_t SpinIndex = 0;
    // -1 while no avatar has been chosen.
    int32_t AvatarIndex = -1;
    int32_t HighScore = 0;
    bool SoundEnabled = true;
    bool RateUsShown = false;
    bool NoAdsPurchased = false;
    bool GrandNoAdsPurchased = false;
    // -1 while no language has been chosen.
    int32_t Language = -1;
};

// Stored form: one JSON object with the fields under their names. Reading takes a field the data lacks at its
// first-start value (records written before the field existed) and ignores fields it does not know; a field of
// the wrong kind throws nlohmann::json::exception, so a damaged record is never half read.
void to_json(nlohmann::json& json, const PlayerLocalData& data);
void from_json(const nlohmann::json& json, PlayerLocalData& data);
