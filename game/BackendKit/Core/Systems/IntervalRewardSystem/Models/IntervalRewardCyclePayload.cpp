/*
 * Reads cycles and pages of cycles from the server's JSON through JsonMembers. A page parses its
 * elements with the cycle's own FromJson, so one malformed cycle fails the whole page. Rules on
 * the values, such as the order of start and end times, are left to RewardCycleEntity.
 */
#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/IntervalRewardCyclePayload.h"

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCyclesPayload.h"
#include "BackendKit/Utility/Json/JsonMembers.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

using Utility::Json::JsonMembers;

IntervalRewardCyclePayload IntervalRewardCyclePayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A reward cycle");
    IntervalRewardCyclePayload cycle;
    cycle.Id = JsonMembers::Text(json, "id");
    cycle.Title = JsonMembers::Text(json, "title");
    cycle.Description = JsonMembers::Text(json, "description");
    cycle.Type = JsonMembers::Text(json, "type");
    cycle.NextReward = JsonMembers::Int64(json, "next_reward");
    cycle.StartTime = JsonMembers::Int64(json, "start_time");
    cycle.EndTime = JsonMembers::Int64(json, "end_time");
    cycle.StartedAt = JsonMembers::Int64(json, "started_at");
    cycle.EndAt = JsonMembers::Int64(json, "end_at");
    // Missing rewards stay absent, while an empty object becomes an empty map. The difference
    // matters later: RewardCycleEntity refuses absent entries but accepts an empty map.
    if (std::optional<nlohmann::json> rewards = JsonMembers::Object(json, "rewards"))
    {
        cycle.Rewards.emplace();
        // The member name becomes the slot's key. For {"1": {"state": "locked"}} the map gets key
        // "1" with that state and a reward whose currencies and items are both absent.
        for (auto it = rewards->begin(); it != rewards->end(); ++it)
        {
            JsonMembers::RequireObject(*it, "A reward cycle slot");
            RewardContainerPayload slot;
            slot.State = JsonMembers::Text(*it, "state");
            if (std::optional<nlohmann::json> reward = JsonMembers::Object(*it, "reward"))
            {
                slot.Reward.Currencies = JsonMembers::Int32Map(*reward, "currencies");
                slot.Reward.Items = JsonMembers::Int32Map(*reward, "items");
            }
            cycle.Rewards->emplace(it.key(), std::move(slot));
        }
    }
    // Kept as raw JSON of whatever shape; an explicit null counts as absent.
    if (const nlohmann::json* metadata = JsonMembers::Raw(json, "metadata"); metadata && !metadata->is_null())
        cycle.Metadata = *metadata;
    // Presence is tested first so that a missing clock stays none and cannot be mistaken for a
    // time of 0.
    if (JsonMembers::Raw(json, "server_time") != nullptr)
        cycle.ServerTime = JsonMembers::Int64(json, "server_time");
    return cycle;
}

RewardCyclesPayload RewardCyclesPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A reward cycle page");
    RewardCyclesPayload page;
    // As with rewards, a missing array leaves the list absent and an empty one gives an empty
    // list.
    if (const nlohmann::json* cycles = JsonMembers::Array(json, "interval_rewards"))
    {
        page.IntervalRewardCycles.emplace();
        for (const nlohmann::json& cycle : *cycles)
            page.IntervalRewardCycles->push_back(IntervalRewardCyclePayload::FromJson(cycle));
    }
    page.NextCursor = JsonMembers::Text(json, "next_cursor");
    return page;
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
