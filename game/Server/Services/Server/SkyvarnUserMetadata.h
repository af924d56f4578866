#pragma once
// The game's user metadata on the game server, as sent in the update RPC: "override" (the
// server's flag, passed back as held), "last_session" (the last session's variables and the
// device facts, null where unknown) and "customUsername"; and the argument of an update.
// Value records.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Skyvarn::Server::Services
{

struct SkyvarnUserMetadata
{
    using SessionMap = std::vector<std::pair<std::string, std::optional<std::string>>>;

    std::optional<bool> Override;
    std::optional<SessionMap> LastSession;
    std::optional<bool> CustomUserName;

    // Reads the account's metadata text; members are matched without regard to case and those
    // it lacks stay absent. The server's text is not ours to trust: a member of the wrong kind,
    // or text that is not a JSON object, is read as absent with one warning line each. Never throws.
    static SkyvarnUserMetadata Parse(std::string_view text);
};

// Members in the order "override", "last_session", "customUsername", absent ones as null.
nlohmann::ordered_json ToJson(const SkyvarnUserMetadata& metadata);

struct SkyvarnUserMetadataRequest
{
    std::optional<bool> CustomUserName;
};

} // namespace Skyvarn::Server::Services
