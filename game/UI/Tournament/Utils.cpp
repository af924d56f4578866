/*
 * Turns a tick span into a countdown text by dividing out each unit and padding the parts to two
 * digits.
 */
#include "UI/Tournament/Utils.h"

#include <fmt/format.h>

namespace
{
std::string TwoDigits(int64_t value)
{
    // The width counts the sign, so -5 is padded as 5 and comes out as "-05".
    return value < 0 ? fmt::format("-{:02d}", -value) : fmt::format("{:02d}", value);
}
} // namespace

std::string Utils::FormatTime(int64_t ticks)
{
    constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    constexpr int64_t TicksPerDay = TicksPerHour * 24;
    const int64_t seconds = ticks / TicksPerSecond % 60;
    const int64_t minutes = ticks / TicksPerMinute % 60;
    const int64_t hours = ticks / TicksPerHour % 24;
    // From a day on the seconds are dropped: 93,784 seconds give "01d:02h:03m".
    if (static_cast<double>(ticks) / static_cast<double>(TicksPerDay) >= 1.0)
        return fmt::format("{}d:{}h:{}m", TwoDigits(ticks / TicksPerDay), TwoDigits(hours), TwoDigits(minutes));
    return fmt::format("{}h:{}m:{}s", TwoDigits(ticks / TicksPerHour), TwoDigits(minutes), TwoDigits(seconds));
}
