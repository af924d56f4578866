#pragma once
// The countdown text of the tournament screens: "01d:02h:03m" from a day on, "05h:06m:07s" below.
// Stateless; any thread.

#include <cstdint>
#include <string>

class Utils
{
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;

    // `ticks`: a signed span in 100-nanosecond ticks; a negative span writes negative parts.
    static std::string FormatTime(int64_t ticks);
};
