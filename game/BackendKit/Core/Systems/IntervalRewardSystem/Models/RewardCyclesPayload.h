#pragma once
// One page of the reward cycle list: its cycles in the server's order (none when missing or
// null) and the next page's cursor. Value type; any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/IntervalRewardCyclePayload.h"

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

struct RewardCyclesPayload
{
    std::optional<std::vector<IntervalRewardCyclePayload>> IntervalRewardCycles;
    std::optional<std::string> NextCursor;

    static RewardCyclesPayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
