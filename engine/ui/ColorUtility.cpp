/*
 * Parses a colour written as # and six or eight hex digits, accepting either letter case.
 */
#include "engine/ui/ColorUtility.h"

namespace Engine
{

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool ColorUtility::TryParseHex(std::string_view text, Color& color)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Alpha starts opaque for the six-digit form: #FF8000 gives 255, 128, 0, 255.
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        channels[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // Written only after every digit has parsed, so a failure leaves the caller's colour
    // untouched.
    color = Color32{channels[0], channels[1], channels[2], channels[3]}.ToColor();
    return true;
}

} // namespace Engine
