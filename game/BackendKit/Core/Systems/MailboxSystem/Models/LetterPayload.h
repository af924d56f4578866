#pragma once
// Letters as the mailbox's read and claim procedures send them: one letter with its creation
// time record, and the reply holding the letters ("messages", none when missing or null).
// Absent members keep their empty value; a member of the wrong JSON type, or a number outside
// its integer type, throws Engine::FormatException. Value types; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
{

struct CreateTimeResponse
{
    int64_t Seconds = 0;
};

struct LetterPayload
{
    std::optional<std::string> Id;
    std::optional<std::string> UserId;
    std::optional<std::string> Subject;
    std::optional<nlohmann::json> Content;
    int32_t Code = 0;
    std::optional<std::string> Sender;
    CreateTimeResponse CreateTime;
    bool Persistent = false;

    static LetterPayload FromJson(const nlohmann::json& json);
};

struct ResponsePayload
{
    std::optional<std::vector<LetterPayload>> Messages;

    static ResponsePayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
