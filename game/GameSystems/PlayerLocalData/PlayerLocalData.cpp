#include "GameSystems/PlayerLocalData/PlayerLocalData.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace
{
template <typename T> void ReadField(const nlohmann::json& json, const char* name, T& field)
{
    auto it = json.find(name);
    if (it != json.end())
        it->get_to(field);
}

// Whole numbers only: 12.5 money is a damaged record, not 12.
void ReadInt(const nlohmann::json& json, const char* name, int32_t& field)
{
    auto it = json.find(name);
    if (it == json.end())
        return;
    if (!it->is_number_integer())
        throw nlohmann::json::type_error::create(302, std::string(name) + " is not a whole number", &*it);
    bool inRange = it->is_number_unsigned()
                       ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                       : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                             it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!inRange)
        throw nlohmann::json::out_of_range::create(406, std::string(name) + " is out of range", &*it);
    field = static_cast<int32_t>(it->get<int64_t>());
}
} // namespace

void to_json(nlohmann::json& json, const PlayerLocalData& data)
{
    json = nlohmann::json{
        {"Money", data.Money},
        {"UnlockedWeapons", data.UnlockedWeapons},
        {"CompletedQuests", data.CompletedQuests},
        {"PurchasedInApps", data.PurchasedInApps},
        {"GrantedMoneyPacks", data.GrantedMoneyPacks},
        {"ActiveItemSkins", data.ActiveItemSkins},
        {"ClaimedItemSkins", data.ClaimedItemSkins},
        {"SelectedSkin", static_cast<int32_t>(data.SelectedSkin)},
        {"SpinIndex", data.SpinIndex},
        {"AvatarIndex", data.AvatarIndex},
        {"HighScore", data.HighScore},
        {"SoundEnabled", data.SoundEnabled},
        {"RateUsShown", data.RateUsShown},
        {"NoAdsPurchased", data.NoAdsPurchased},
        {"GrandNoAdsPurchased", data.GrandNoAdsPurchased},
        {"Language", data.Language},
    };
}

void from_json(const nlohmann::json& json, PlayerLocalData& data)
{
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "the player record is not an object", &json);
    // Read into a fresh record so a failure part-way leaves the caller's record untouched.
    PlayerLocalData read;
    ReadInt(json, "Money", read.Money);
    ReadField(json, "UnlockedWeapons", read.UnlockedWeapons);
    ReadField(json, "CompletedQuests", read.CompletedQuests);
    ReadField(json, "PurchasedInApps", read.PurchasedInApps);
    ReadField(json, "GrantedMoneyPacks", read.GrantedMoneyPacks);
    ReadField(json, "ActiveItemSkins", read.ActiveItemSkins);
    ReadField(json, "ClaimedItemSkins", read.ClaimedItemSkins);
    int32_t skin = static_cast<int32_t>(read.SelectedSkin);
    ReadInt(json, "SelectedSkin", skin);
    read.SelectedSkin = static_cast<SkinType>(skin);
    ReadInt(json, "SpinIndex", read.SpinIndex);
    ReadInt(json, "AvatarIndex", read.AvatarIndex);
    ReadInt(json, "HighScore", read.HighScore);
    ReadField(json, "SoundEnabled", read.SoundEnabled);
    ReadField(json, "RateUsShown", read.RateUsShown);
    ReadField(json, "NoAdsPurchased", read.NoAdsPurchased);
    ReadField(json, "GrandNoAdsPurchased", read.GrandNoAdsPurchased);
    ReadInt(json, "Language", read.Language);
    data = std::move(read);
}
