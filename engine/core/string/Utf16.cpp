/*
 * Counts UTF-16 units by walking the UTF-8 sequences without converting them; only the bit
 * patterns of lead and continuation bytes are checked.
 */
#include "engine/core/string/Utf16.h"

namespace Engine
{

size_t Utf16::Length(std::string_view utf8)
{
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size())
    {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool whole = length != 0 && i + length <= utf8.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        // Only one byte is skipped, so a cut-off E2 82 at the end counts as two units.
        if (!whole)
        {
            ++units;
            ++i;
            continue;
        }
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

} // namespace Engine
