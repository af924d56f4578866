#pragma once
// One page of the reward pass list: its passes in the server's order and the next page's
// cursor (none or empty on the last page). Value type; any thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassPayload.h"

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

struct ListResponsePayload
{
    std::optional<std::vector<RewardPassPayload>> Passes;
    std::optional<std::string> Cursor;

    static ListResponsePayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
