/*
 * Reads the server's JSON for one reward pass, or for a page of them, into payload structs.
 * FromJson for a page calls FromJson for each pass, which goes down through tiers and reward
 * containers to the single reward. ListOf and MapOf do the walking and take a reader function for
 * the element, so each level supplies only its own fields. The rules about blank text, time order
 * or missing parts are not applied here but by the entity classes when they are built.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassPayload.h"

#include "BackendKit/Core/Systems/RewardPassSystem/Models/ListResponsePayload.h"
#include "BackendKit/Utility/Json/JsonMembers.h"
#include "engine/core/error/FormatException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

using Utility::Json::JsonMembers;

namespace
{

// Reads an array member element by element, keeping the order of the array. No array gives no
// value, which callers can tell apart from an empty list.
template <typename T, typename Read>
std::optional<std::vector<T>> ListOf(const nlohmann::json& object, const char* name, Read read)
{
    const nlohmann::json* list = JsonMembers::Array(object, name);
    if (list == nullptr)
        return std::nullopt;
    std::vector<T> values;
    for (const nlohmann::json& element : *list)
    {
        // Done here for every element, so the readers passed in can look up members straight away.
        // MapOf has no such step, and its readers check their own input.
        JsonMembers::RequireObject(element, name);
        values.push_back(read(element));
    }
    return values;
}

// The members of an object member, each read by `read`; none when missing or null.
template <typename T, typename Read>
std::optional<std::map<std::string, T>> MapOf(const nlohmann::json& object, const char* name, Read read)
{
    // Held in a local because the loop below iterates over it; the iterators would dangle if it
    // were a temporary.
    std::optional<nlohmann::json> members = JsonMembers::Object(object, name);
    if (!members)
        return std::nullopt;
    std::map<std::string, T> values;
    for (auto it = members->begin(); it != members->end(); ++it)
        values.emplace(it.key(), read(*it));
    return values;
}

// Does no object check of its own, as its caller passes in what JsonMembers::Object returned. The
// three amount maps and two modifier lists are read independently of each other; whether items or
// currencies must be present is decided later, in Reward.
RewardPayload ReadReward(const nlohmann::json& json)
{
    RewardPayload reward;
    reward.Items = JsonMembers::Int32Map(json, "items");
    reward.Currencies = JsonMembers::Int32Map(json, "currencies");
    reward.Energies = JsonMembers::Int32Map(json, "energies");
    reward.EnergyModifiers = ListOf<EnergyModifierPayload>(json, "energy_modifiers",
                                                           [](const nlohmann::json& item)
                                                           {
                                                               EnergyModifierPayload modifier;
                                                               modifier.Id = JsonMembers::Text(item, "id");
                                                               modifier.Operator = JsonMembers::Text(item, "operator");
                                                               modifier.Value = JsonMembers::Int64(item, "value");
                                                               modifier.DurationSec =
                                                                   JsonMembers::UInt64(item, "duration_sec");
                                                               modifier.Weight = JsonMembers::Int64(item, "weight");
                                                               return modifier;
                                                           });
    reward.RewardModifiers = ListOf<RewardModifierPayload>(json, "reward_modifiers",
                                                           [](const nlohmann::json& item)
                                                           {
                                                               RewardModifierPayload modifier;
                                                               modifier.Id = JsonMembers::Text(item, "id");
                                                               modifier.Type = JsonMembers::Text(item, "type");
                                                               modifier.Operator = JsonMembers::Text(item, "operator");
                                                               modifier.Value = JsonMembers::Int64(item, "value");
                                                               modifier.DurationSec =
                                                                   JsonMembers::UInt64(item, "duration_sec");
                                                               return modifier;
                                                           });
    return reward;
}

// Runs as the MapOf reader for a tier's "rewards", so it checks for an object itself. Without a
// "reward" member the container's Reward is left as constructed, and the claimed flag is still
// read.
RewardContainerPayload ReadContainer(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A reward pass reward");
    RewardContainerPayload container;
    container.Claimed = JsonMembers::Bool(json, "claimed");
    if (std::optional<nlohmann::json> reward = JsonMembers::Object(json, "reward"))
        container.Reward = ReadReward(*reward);
    return container;
}

RewardPassTierPayload ReadTier(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A reward pass tier");
    RewardPassTierPayload tier;
    tier.Id = JsonMembers::Text(json, "id");
    tier.Title = JsonMembers::Text(json, "title");
    tier.Description = JsonMembers::Text(json, "description");
    tier.Unlocked = JsonMembers::Bool(json, "unlocked");
    // The keys of "rewards" become the map keys, each with its own container, so a tier can hold
    // several rewards that are claimed separately.
    tier.Rewards = MapOf<RewardContainerPayload>(json, "rewards", ReadContainer);
    return tier;
}

// Reads one requirement's amounts. A null group gives no amounts, but MapOf still stores its key,
// so the requirement is not lost from the map.
std::optional<AmountMap> ReadGroup(const nlohmann::json& group)
{
    if (group.is_null())
        return std::nullopt;
    // Int32Map reads a named member of an object, while the group is already the value itself.
    // Wrapping it supplies that name: {"wins": 3} becomes {"group": {"wins": 3}}, and the result
    // holds wins with 3.
    nlohmann::json holder = {{"group", group}};
    return JsonMembers::Int32Map(holder, "group");
}

} // namespace

// Copies the fields without judging them against each other: an end time before the start time
// gets through here and is refused by RewardPassEntity::Validate.
RewardPassPayload RewardPassPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A reward pass");
    RewardPassPayload pass;
    pass.Id = JsonMembers::Text(json, "id");
    pass.Title = JsonMembers::Text(json, "title");
    pass.Description = JsonMembers::Text(json, "description");
    pass.StartTime = JsonMembers::Int64(json, "start_time");
    pass.EndTime = JsonMembers::Int64(json, "end_time");
    pass.Progress = JsonMembers::Int32(json, "progress");
    // T is itself optional here, which gives two levels of absence: no "requirements" at all, or a
    // requirement present by key whose group was null.
    pass.Requirements = MapOf<std::optional<AmountMap>>(json, "requirements", ReadGroup);
    pass.Tiers = MapOf<RewardPassTierPayload>(json, "tiers", ReadTier);
    // Kept as raw JSON with nothing inside it interpreted.
    pass.Metadata = JsonMembers::Object(json, "metadata");
    return pass;
}

ListResponsePayload ListResponsePayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A reward pass page");
    ListResponsePayload page;
    // Uses the single-pass reader for each element, so a pass in a list is read exactly like one
    // fetched alone.
    page.Passes = ListOf<RewardPassPayload>(json, "passes", RewardPassPayload::FromJson);
    // The server's name is "next_cursor": it points to the page after this one, not to the page
    // being read.
    page.Cursor = JsonMembers::Text(json, "next_cursor");
    return page;
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
