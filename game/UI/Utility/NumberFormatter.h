#pragma once
// Writes whole numbers in the HUD's short form (12.5k, 3M, 2.1B) with at most one decimal, so the money
// counter and the gun shop show the same text for the same amount. The decimal separator is the current
// (global C++) locale's. Stateless.

#include <cstdint>
#include <string>

class NumberFormatter
{
public:
    static std::string ToPostfix(int32_t value);
    // value / divisor with at most one decimal (none when it rounds to a whole number), then the suffix.
    static std::string Format(int32_t value, int32_t divisor, const std::string& suffix);
    // The current locale's decimal separator: "." in the classic locale the game starts with.
    static char DecimalSeparator();
};
