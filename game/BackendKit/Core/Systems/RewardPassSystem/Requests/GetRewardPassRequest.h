#pragma once
// The reward pass to read, by its id (not blank). Sent as {"pass_id"}. Immutable value.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

class GetRewardPassRequest
{
public:
    // Throws Engine::ArgumentException ("passId") for a blank id.
    explicit GetRewardPassRequest(std::optional<std::string> passId);

    static void Validate(const std::optional<std::string>& passId);

    const std::string& PassId() const { return _passId; }

private:
    std::string _passId;
};

nlohmann::ordered_json ToJson(const GetRewardPassRequest& request);

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
