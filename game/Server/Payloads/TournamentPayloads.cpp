/*
 * Turns the tournament-list reply into value records, working from the outside in: FromJson walks
 * the list, ReadTournament fills one tournament, and ReadTier fills each of its reward tiers.
 * PayloadJson does the member lookups, so an absent or null member leaves its default. A member of
 * the wrong kind throws, and nothing here catches it, so one bad entry fails the whole reply and
 * no partial list is returned.
 */
#include "Server/Payloads/TournamentPayloads.h"

namespace Skyvarn::Server::Tournament::Payloads
{

namespace
{
using Skyvarn::Server::Payloads::PayloadJson;
using Json = nlohmann::json;

// An absent or null date reads as DateTime::MinValue(), but a text that is present and that
// ParseIso cannot read is an error.
Engine::DateTime Date(const Json& json, std::string_view name)
{
    std::optional<std::string> text = PayloadJson::Text(json, name);
    if (!text)
        return Engine::DateTime::MinValue();
    std::optional<Engine::DateTime> parsed = Engine::DateTime::ParseIso(*text);
    if (!parsed)
        throw Engine::FormatException("\"" + std::string(name) + "\" is not a date and time: " + *text);
    return *parsed;
}

TournamentRewardTierPayload ReadTier(const Json& json)
{
    // List checks only that the member is an array, so the kind of each element has to be checked
    // here.
    if (!json.is_object())
        throw Engine::FormatException("A reward tier is not an object");
    TournamentRewardTierPayload tier;
    // Object gives a static empty object for an absent member, so the chain needs no null checks
    // and the reference stays valid. A tier of just {"max_percent":10} ends with max_percent 10,
    // zero reward amounts and no texts.
    const Json& notification = PayloadJson::Object(PayloadJson::Object(json, "attachment"), "notification");
    tier.attachment.notification.reward = RewardPayload::FromJson(PayloadJson::Object(notification, "reward"));
    tier.attachment.notification.message = PayloadJson::Text(notification, "message");
    tier.attachment.notification.subject = PayloadJson::Text(notification, "subject");
    tier.max_percent = PayloadJson::Int32(json, "max_percent");
    tier.min_percent = PayloadJson::Int32(json, "min_percent");
    return tier;
}

TournamentDataPayload ReadTournament(const Json& json)
{
    if (!json.is_object())
        throw Engine::FormatException("A tournament is not an object");
    TournamentDataPayload data;
    data.id = PayloadJson::Text(json, "id");
    data.authoritative = PayloadJson::Flag(json, "authoritative");
    data.sort_order = PayloadJson::Int32(json, "sort_order");
    data.operator_ = PayloadJson::Int32(json, "operator_");
    data.reset_schedule = PayloadJson::Text(json, "reset_schedule");
    if (const Json* tiers = PayloadJson::List(PayloadJson::Object(json, "metadata"), "reward_tiers"))
    {
        // Created before the loop, so an empty list in the reply stays distinct from an absent
        // one, which leaves reward_tiers unset.
        data.metadata.reward_tiers.emplace();
        for (const Json& tier : *tiers)
            data.metadata.reward_tiers->push_back(ReadTier(tier));
    }
    data.create_time = Date(json, "create_time");
    data.category = PayloadJson::Int32(json, "category");
    data.description = PayloadJson::Text(json, "description");
    data.duration = PayloadJson::Int32(json, "duration");
    data.end_time = Date(json, "end_time");
    data.join_required = PayloadJson::Flag(json, "join_required");
    data.max_size = PayloadJson::Int32(json, "max_size");
    data.max_num_score = PayloadJson::Int32(json, "max_num_score");
    data.title = PayloadJson::Text(json, "title");
    data.size = PayloadJson::Int32(json, "size");
    data.start_time = Date(json, "start_time");
    data.enable_ranks = PayloadJson::Flag(json, "enable_ranks");
    data.next_reset = PayloadJson::Int64(json, "next_reset");
    data.previous_reset = PayloadJson::Int64(json, "previous_reset");
    return data;
}
} // namespace

TournamentPayloads TournamentPayloads::FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw Engine::FormatException("The tournament list is not a JSON object");
    TournamentPayloads payloads;
    if (const Json* tournaments = PayloadJson::List(json, "tournaments"))
    {
        payloads.tournaments.emplace();
        for (const Json& tournament : *tournaments)
            payloads.tournaments->push_back(ReadTournament(tournament));
    }
    return payloads;
}

} // namespace Skyvarn::Server::Tournament::Payloads
