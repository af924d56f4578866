/*
 * Decodes UTF-8 into code points and tests those, because white space beyond ASCII takes several
 * bytes. Both text tests share the decoder, so they agree on malformed input.
 */
#include "BackendKit/Utility/WhiteSpace.h"

#include <vector>

namespace Zandori::Omnira::Utility
{

namespace
{

// Code points of `text`; a malformed byte stands for itself, which is never white space.
std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();)
    {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
        {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for C2 A0 it leaves 2, and (2 << 6) | 0x20
        // gives 0xA0, the no-break space.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k)
        {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        points.push_back(valid ? c : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a valid character right behind it
        // is still decoded.
        i += valid ? length : 1;
    }
    return points;
}

} // namespace

bool WhiteSpace::IsWhiteSpace(char32_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680)
        return true;
    if (c >= 0x2000 && c <= 0x200A)
        return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool WhiteSpace::IsNullOrWhiteSpace(const std::optional<std::string>& text)
{
    if (!text)
        return true;
    for (char32_t c : CodePoints(*text))
        if (!IsWhiteSpace(c))
            return false;
    return true;
}

bool WhiteSpace::HasLeadingOrTrailing(std::string_view text)
{
    std::vector<char32_t> points = CodePoints(text);
    return !points.empty() && (IsWhiteSpace(points.front()) || IsWhiteSpace(points.back()));
}

} // namespace Zandori::Omnira::Utility
