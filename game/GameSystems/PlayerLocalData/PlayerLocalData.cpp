/*
 * Converts the player record to and from one JSON object whose keys must be the same in both
 * directions. Integers go through a strict reader that refuses fractions and out-of-range values,
 * while strings, flags and string collections use the JSON library's own conversion. Reading fills
 * a separate record and hands it over only after each field has been read.
 */
#include "GameSystems/PlayerLocalData/PlayerLocalData.h"

#include "engine/serialization/JsonInteger.h"

#include <nlohmann/json.hpp>

namespace
{
// A missing key leaves the field as it was. A key with a value of the wrong kind throws from
// get_to, and that includes null.
template <typename T> void ReadField(const nlohmann::json& json, const char* name, T& field)
{
    auto it = json.find(name);
    if (it != json.end())
        it->get_to(field);
}

// Whole numbers in range only: 12.5 money or 3000000000 of it is a damaged record, not 12 or a debt.
int32_t ToInt(const nlohmann::json& value, const std::string& name)
{
    std::string error;
    std::optional<int32_t> read = Engine::JsonInteger::Read<int32_t>(value, error);
    if (!read)
    {
        // Both exceptions derive from nlohmann::json::exception, so one catch covers them:
        // 3000000000 gives out_of_range, the text "12" gives type_error.
        if (value.is_number())
            throw nlohmann::json::out_of_range::create(406, name + ": " + error, &value);
        throw nlohmann::json::type_error::create(302, name + ": " + error, &value);
    }
    return *read;
}

// Used in place of ReadField because get_to would convert 12.5 to 12 without an error.
void ReadInt(const nlohmann::json& json, const char* name, int32_t& field)
{
    auto it = json.find(name);
    if (it != json.end())
        field = ToInt(*it, name);
}

void ReadIntSet(const nlohmann::json& json, const char* name, std::set<int32_t>& field)
{
    auto it = json.find(name);
    if (it == json.end())
        return;
    if (!it->is_array())
        throw nlohmann::json::type_error::create(302, std::string(name) + " is not a list", &*it);
    // Collected apart from the field, so a bad element throws before the field changes. The index
    // goes into the message, as in "UnlockedWeapons[2]"; repeated numbers collapse in the set.
    std::set<int32_t> read;
    for (size_t i = 0; i < it->size(); ++i)
        read.insert(ToInt((*it)[i], std::string(name) + "[" + std::to_string(i) + "]"));
    field = std::move(read);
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
    // A key missing here gives the first-start value, not the value the caller's record had
    // before.
    ReadInt(json, "Money", read.Money);
    ReadIntSet(json, "UnlockedWeapons", read.UnlockedWeapons);
    ReadField(json, "CompletedQuests", read.CompletedQuests);
    ReadField(json, "PurchasedInApps", read.PurchasedInApps);
    ReadField(json, "GrantedMoneyPacks", read.GrantedMoneyPacks);
    ReadField(json, "ActiveItemSkins", read.ActiveItemSkins);
    ReadField(json, "ClaimedItemSkins", read.ClaimedItemSkins);
    // Goes through an int32_t so that ReadInt's checks apply. It starts from the default skin,
    // which stays when the key is missing.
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
