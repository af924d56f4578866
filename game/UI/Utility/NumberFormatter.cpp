#include "UI/Utility/NumberFormatter.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <locale>

std::string NumberFormatter::ToPostfix(int32_t value)
{
    // The magnitude as unsigned, so the smallest integer keeps its size.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (magnitude >= 1000000000u)
        return Format(value, 1000000000, "B");
    if (magnitude >= 1000000u)
        return Format(value, 1000000, "M");
    if (magnitude >= 1000u)
        return Format(value, 1000, "k");
    return std::to_string(value);
}

std::string NumberFormatter::Format(int32_t value, int32_t divisor, const std::string& suffix)
{
    const float q = static_cast<float>(value) / static_cast<float>(divisor);
    // The single-precision quotient as its 7 significant digits, then rounded to one decimal, halves away
    // from zero.
    // from_chars, unlike strtod, reads the point whatever the C locale says.
    const std::string digits = fmt::format("{:.7g}", q);
    double shown = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), shown);
    const double tenths = std::round(shown * 10.0);
    if (std::fmod(tenths, 10.0) == 0.0)
        return fmt::format("{:.0f}", tenths / 10.0) + suffix;
    std::string text = fmt::format("{:.1f}", tenths / 10.0);
    text[text.size() - 2] = DecimalSeparator();
    return text + suffix;
}

char NumberFormatter::DecimalSeparator()
{
    return std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
}
