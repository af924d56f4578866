#pragma once
// One page of the user's journals to ask for: the page size (at least 1), the start time
// (not negative, passed to the server unchanged) and the page's cursor (none for the first).
// Sent as {"Limit","Cursor","StartTime"}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
{

class ListJournalsRequest
{
public:
    // Throws Engine::ArgumentOutOfRangeException ("limit", "startTime").
    ListJournalsRequest(int32_t limit, int64_t startTime, std::optional<std::string> cursor = {});

    static void Validate(int32_t limit, int64_t startTime);

    int32_t Limit() const { return _limit; }
    const std::optional<std::string>& Cursor() const { return _cursor; }
    int64_t StartTime() const { return _startTime; }

private:
    int32_t _limit;
    std::optional<std::string> _cursor;
    int64_t _startTime;
};

nlohmann::ordered_json ToJson(const ListJournalsRequest& request);

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
