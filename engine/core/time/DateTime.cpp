/*
 * Converts between ISO text, Unix seconds and ticks by way of whole days since 1970-01-01.
 * ParseIso walks the text once with a Cursor, checks the fields, counts seconds as if they were
 * UTC, and then subtracts the offset. ToIsoString runs the same day arithmetic backwards. Text
 * without an offset depends on the time zone the C library uses.
 */
#include "engine/core/time/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace Engine
{

namespace
{

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the end.
    y -= m <= 2;
    // Division rounds towards zero, so negative years are shifted first to get the floor; yoe then
    // stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01 era is 4 and doe 135080, and 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Reads a text from left to right. A failed Digits or Take leaves the position where it was, so
// another form can be tried. The text is only viewed and must outlive the cursor.
class Cursor
{
public:
    explicit Cursor(std::string_view text) : _text(text) {}

    bool Digits(size_t count, int& value)
    {
        if (_pos + count > _text.size())
            return false;
        // On a failure at a non-digit, value may already hold the digits before it.
        value = 0;
        for (size_t i = 0; i < count; ++i)
        {
            char c = _text[_pos + i];
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        _pos += count;
        return true;
    }
    bool Take(char c)
    {
        if (_pos < _text.size() && _text[_pos] == c)
        {
            ++_pos;
            return true;
        }
        return false;
    }
    char Peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }
    bool AtEnd() const { return _pos == _text.size(); }
    // Has no bounds check; call it only after Peek has shown a character.
    void Skip() { ++_pos; }

private:
    std::string_view _text;
    size_t _pos = 0;
};

// Offset of local time from UTC, in seconds, at the given local civil time.
int64_t LocalOffsetSeconds(int64_t localUnixSeconds)
{
    std::time_t guess = static_cast<std::time_t>(localUnixSeconds);
    std::tm utc{};
    gmtime_r(&guess, &utc);
    // A negative value makes mktime work out for itself whether daylight saving applies.
    utc.tm_isdst = -1;
    std::time_t asLocal = std::mktime(&utc);
    // In a zone two hours ahead of UTC, mktime gives an instant 7200 seconds before the guess, so
    // the offset is +7200.
    return static_cast<int64_t>(guess - asLocal);
}

} // namespace

DateTime DateTime::UtcNow()
{
    using namespace std::chrono;
    int64_t units =
        duration_cast<duration<int64_t, std::ratio<1, TicksPerSecond>>>(system_clock::now().time_since_epoch()).count();
    return DateTime(UnixEpochTicks + units, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(double seconds)
{
    return DateTime(UnixEpochTicks + static_cast<int64_t>(seconds * TicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::FromUtc(int year, int month, int day, int hour, int minute, int second)
{
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(UnixEpochTicks + seconds * TicksPerSecond, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text)
{
    Cursor in(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!in.Digits(4, year) || !in.Take('-') || !in.Digits(2, month) || !in.Take('-') || !in.Digits(2, day))
        return std::nullopt;
    // The month is checked before DaysInMonth uses it as an array index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    int64_t fraction = 0;
    if (!in.AtEnd())
    {
        if (!in.Take('T') && !in.Take(' '))
            return std::nullopt;
        if (!in.Digits(2, hour) || !in.Take(':') || !in.Digits(2, minute))
            return std::nullopt;
        if (in.Take(':') && !in.Digits(2, second))
            return std::nullopt;
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        if (in.Take('.') || in.Take(','))
        {
            int digits = 0;
            int64_t scale = TicksPerSecond;
            while (in.Peek() >= '0' && in.Peek() <= '9')
            {
                // The first digit is worth 1,000,000 ticks, so ".5" gives 5,000,000. The seventh
                // is worth one tick; further digits are read but dropped.
                if (digits < 7)
                {
                    scale /= 10;
                    fraction += (in.Peek() - '0') * scale;
                }
                ++digits;
                in.Skip();
            }
            if (digits == 0)
                return std::nullopt;
        }
    }
    int64_t civilSeconds = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                           hour * 3600 + minute * 60 + second;
    int64_t offsetSeconds = 0;
    if (in.Take('Z') || in.Take('z'))
    {
    }
    else if (in.Peek() == '+' || in.Peek() == '-')
    {
        bool negative = in.Peek() == '-';
        in.Skip();
        int offsetHours = 0, offsetMinutes = 0;
        if (!in.Digits(2, offsetHours))
            return std::nullopt;
        // Minutes may follow with or without a colon, or be left out. Without a colon a failed
        // read is not an error here: the cursor has not moved, so leftover characters fail the
        // AtEnd check below.
        if (in.Take(':'))
        {
            if (!in.Digits(2, offsetMinutes))
                return std::nullopt;
        }
        else
            in.Digits(2, offsetMinutes);
        if (offsetHours > 14 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (negative ? -1 : 1);
    }
    else
        offsetSeconds = LocalOffsetSeconds(civilSeconds);
    if (!in.AtEnd())
        return std::nullopt;
    int64_t ticks = UnixEpochTicks + (civilSeconds - offsetSeconds) * TicksPerSecond + fraction;
    // A valid date can still leave the range through its offset: 0001-01-01T00:00:00+01:00 lies an
    // hour before tick 0.
    if (ticks < 0 || ticks > MaxTicks)
        return std::nullopt;
    return DateTime(ticks, DateTimeKind::Utc);
}

std::string DateTime::ToIsoString() const
{
    int64_t seconds = _ticks / TicksPerSecond - UnixEpochTicks / TicksPerSecond;
    int64_t fraction = _ticks % TicksPerSecond;
    // Rounds down for instants before 1970, so rest is never negative: -1 second becomes day -1
    // with 86399 seconds left.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    // Civil date from days since 1970-01-01.
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The last term keeps the final day of the 400-year cycle in year 399: for doe 146096 the sum
    // is 145999, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, which the next line moves
    // into the following calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}", y, m, d, rest / 3600, rest / 60 % 60, rest % 60,
                       fraction, _kind == DateTimeKind::Utc ? "Z" : "");
}

} // namespace Engine
