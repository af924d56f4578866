#pragma once
// An instant as 100 ns ticks counted from 0001-01-01 00:00:00, with a kind (UTC, local or
// unspecified) that says which clock the ticks are on; compared by ticks alone, whatever the
// kind. ParseIso reads ISO 8601 date-times ("2026-12-27T23:14:04.5Z", "...+02:00", a blank in
// place of the T; no offset means local time) and gives the instant in UTC. Value type; any thread.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

enum class DateTimeKind
{
    Unspecified,
    Utc,
    Local,
};

class DateTime
{
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}

    static constexpr DateTime MinValue() { return {}; }
    static DateTime UtcNow();
    static DateTime FromUnixSeconds(double seconds);
    // Civil date and time in UTC; the fields are not checked here.
    static DateTime FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // The instant in UTC, or none when the text is not an ISO 8601 date-time or lies outside
    // years 1 to 9999.
    static std::optional<DateTime> ParseIso(std::string_view text);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    double ToUnixSeconds() const { return double(_ticks - UnixEpochTicks) / TicksPerSecond; }
    // "2026-12-27T23:14:04.0000000Z" for UTC values.
    std::string ToIsoString() const;

    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace Engine
