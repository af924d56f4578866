#pragma once
// The reply of the tournament-list RPC: each tournament of the game server with its metadata, an
// ordered set of reward tiers, each a percentile band with the notification (subject, message and
// reward) its players receive. Read with the serialiser's defaults (PayloadJson); keys are the
// member names exactly, so "operator" does not fill operator_. Value records; any thread.

#include "Server/Payloads/RewardPayload.h"

#include "engine/core/time/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skyvarn::Server::Tournament::Payloads
{

struct TournamentNotificationPayload
{
    RewardPayload reward;
    std::optional<std::string> message;
    std::optional<std::string> subject;
};

struct TournamentAttachmentPayload
{
    TournamentNotificationPayload notification;
};

struct TournamentRewardTierPayload
{
    TournamentAttachmentPayload attachment;
    // The band's bounds, both inclusive: 0 is the first place, 100 the last.
    int32_t max_percent = 0;
    int32_t min_percent = 0;
};

struct TournamentMetadataPayload
{
    // In the server's order; users sort them by max_percent themselves. Absent when the reply has none.
    std::optional<std::vector<TournamentRewardTierPayload>> reward_tiers;
};

struct TournamentDataPayload
{
    std::optional<std::string> id;
    bool authoritative = false;
    int32_t sort_order = 0;
    int32_t operator_ = 0;
    std::optional<std::string> reset_schedule;
    TournamentMetadataPayload metadata;
    Engine::DateTime create_time;
    int32_t category = 0;
    std::optional<std::string> description;
    int32_t duration = 0;
    Engine::DateTime end_time;
    bool join_required = false;
    int32_t max_size = 0;
    int32_t max_num_score = 0;
    std::optional<std::string> title;
    // The number of participants.
    int32_t size = 0;
    Engine::DateTime start_time;
    bool enable_ranks = false;
    int64_t next_reset = 0;
    int64_t previous_reset = 0;
};

struct TournamentPayloads
{
    std::optional<std::vector<TournamentDataPayload>> tournaments;

    // Throws Engine::FormatException for a member of the wrong kind or a date that is not ISO 8601.
    static TournamentPayloads FromJson(const nlohmann::json& json);
};

} // namespace Skyvarn::Server::Tournament::Payloads
