/*
 * Builds the escaped text byte by byte, so a multi-byte UTF-8 character becomes several %XX
 * groups.
 */
#include "engine/web/UrlEscape.h"

namespace Engine
{

std::string UrlEscape::Component(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        // Plain char may be signed; unsigned keeps the Hex indexes within 0 to 15. Byte 0xC3
        // becomes "%C3".
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved)
            escaped += c;
        else
        {
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0x0F];
        }
    }
    return escaped;
}

} // namespace Engine
