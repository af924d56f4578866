#pragma once
// The kit's blank-text tests on UTF-8 text, with the Unicode white-space set (the separators
// and the ASCII and Latin-1 controls that count as space), so a no-break space or an ideographic
// space is as blank as " ". Stateless; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace Zandori::Omnira::Utility
{

class WhiteSpace
{
public:
    static bool IsWhiteSpace(char32_t c);
    // Absent, empty or only white space.
    static bool IsNullOrWhiteSpace(const std::optional<std::string>& text);
    static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
    // White space at the first or the last character.
    static bool HasLeadingOrTrailing(std::string_view text);
};

} // namespace Zandori::Omnira::Utility
