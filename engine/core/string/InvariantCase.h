#pragma once
// Lower-casing that is the same on every device whatever its language settings: "I" always
// becomes "i" (never a dotless i), for Latin, Greek and Cyrillic capitals in UTF-8; other
// characters, and bytes that are not UTF-8, are kept as they are. Any thread.

#include <string>
#include <string_view>

namespace Engine
{

class InvariantCase
{
public:
    static std::string ToLower(std::string_view utf8);
    // The lower-case letter of one code point, or the code point itself.
    static char32_t ToLower(char32_t codePoint);
};

} // namespace Engine
