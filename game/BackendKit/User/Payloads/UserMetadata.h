#pragma once
// The player's user metadata on the game server: an override flag the server interprets and the
// variables of the player's last session. Read with missing keys left none and unknown keys
// ignored; written with both keys always present. Value record.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zandori::Omnira::User::Payloads
{

struct UserMetadata
{
    using Variables = std::vector<std::pair<std::string, std::string>>;

    std::optional<bool> Override;
    std::optional<Variables> LastSession;

    // Throws on text that is not a JSON object or on members of the wrong type.
    static UserMetadata FromJsonText(const std::string& text);
};

nlohmann::ordered_json ToJson(const UserMetadata& metadata);

} // namespace Zandori::Omnira::User::Payloads
