#pragma once
// Progress values to set for the user's reward passes, by key (none blank, no value negative).
// Sent as {"progress":{key: value}}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

class SetRewardPassProgressRequest
{
public:
    using Values = std::map<std::string, int32_t>;

    // Throws Engine::ArgumentNullException, ArgumentException or ArgumentOutOfRangeException ("progress").
    explicit SetRewardPassProgressRequest(std::optional<Values> progress);

    static void Validate(const std::optional<Values>& progress);

    const Values& Progress() const { return _progress; }

private:
    Values _progress;
};

nlohmann::ordered_json ToJson(const SetRewardPassProgressRequest& request);

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
