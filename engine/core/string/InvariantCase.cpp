#include "engine/core/string/InvariantCase.h"

namespace Engine
{

char32_t InvariantCase::ToLower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c < 0xC0)
        return c;
    // Latin-1: À..Þ without ×.
    if (c <= 0xDE)
        return c == 0xD7 ? c : c + 0x20;
    // Latin Extended-A pairs capital/small; İ (U+0130) keeps its dot as i, ı and ĸ have no capital.
    if (c == 0x130)
        return U'i';
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    // Greek Α..Ω (no capital final sigma at U+03A2), Cyrillic Ѐ..Џ and А..Я.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    return c;
}

namespace
{
void Append(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        // Every letter lowered here is below U+0800; longer sequences are copied unchanged.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

std::string InvariantCase::ToLower(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size())
    {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80)
        {
            out += static_cast<char>(ToLower(char32_t(lead)));
            ++i;
            continue;
        }
        // Two-byte sequences hold every capital this lowers; anything else is copied as it stands.
        if ((lead >> 5) == 0x6 && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
        {
            char32_t c = (char32_t(lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            if (c >= 0x80)
            {
                Append(out, ToLower(c));
                i += 2;
                continue;
            }
        }
        out += utf8[i];
        ++i;
    }
    return out;
}

} // namespace Engine
