#pragma once
// The request of the tournament-list RPC: the first 100 entries from the start, sent as
// {"limit":100,"cursor":""}. Immutable value record; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class TournamentUsersRequestPayload
{
public:
    TournamentUsersRequestPayload(int32_t limit = 100, std::string cursor = "")
        : _limit(limit), _cursor(std::move(cursor))
    {
    }
    int32_t Limit() const { return _limit; }
    const std::string& Cursor() const { return _cursor; }

private:
    int32_t _limit;
    std::string _cursor;
};

inline nlohmann::ordered_json ToJson(const TournamentUsersRequestPayload& request)
{
    return {{"limit", request.Limit()}, {"cursor", request.Cursor()}};
}
