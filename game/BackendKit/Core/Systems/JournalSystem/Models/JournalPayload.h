#pragma once
// One journal as the server sends it, with its attachment and reward records, and the bare
// array of journals that the read and claim procedures answer with (null reads as none).
// Absent members keep their empty value; a member of the wrong JSON type, or an amount outside
// 32 bits, throws Engine::FormatException. Value types; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

using AmountMap = std::map<std::string, int32_t>;

struct JournalRewardPayload
{
    std::optional<AmountMap> Items;
    std::optional<AmountMap> Currencies;
};

struct JournalAttachmentPayload
{
    JournalRewardPayload Reward;
};

struct JournalPayload
{
    std::optional<std::string> Id;
    std::optional<std::string> Title;
    std::optional<std::string> Content;
    int32_t Category = 0;
    std::optional<nlohmann::json> Metadata;
    JournalAttachmentPayload Attachment;
    int32_t State = 0;
    std::optional<std::string> CreatedAt;
    std::optional<std::string> UpdatedAt;

    static JournalPayload FromJson(const nlohmann::json& json);
};

struct JournalPayloads
{
    std::vector<JournalPayload> Journals;

    static JournalPayloads FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
